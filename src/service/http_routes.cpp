/*
 * Turns an HTTP method, path and body into an HttpPlan of command lines without running anything.
 * PlanRequest limits the body size, treats HEAD as GET, requires the path to start with "api" and
 * then tries the route table in order. The first route whose pattern fits and whose method matches
 * builds the plan. Other fitting routes only add their methods to an Allow list for a 405. Route
 * builders parse the body through Body, which keeps only its first error, so a builder can read
 * several keys and check for failure once.
 */
#include "service/http_routes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace kov::service {
namespace {

using Json = nlohmann::ordered_json;

// Kind keeps its default, kRefused, so only the error is filled in.
HttpPlan Refused(int status, std::string code, std::string message) {
    HttpPlan plan;
    plan.error = {status, std::move(code), std::move(message)};
    return plan;
}

// The server runs only lines.front() for a kCommand plan, so exactly one line is pushed.
HttpPlan Command(std::string line) {
    HttpPlan plan;
    plan.kind = HttpPlan::Kind::kCommand;
    plan.lines.push_back(std::move(line));
    return plan;
}

// The words of a path: "/api/cards/129" gives api, cards, 129.
std::vector<std::string_view> Segments(std::string_view path) {
    // Doubled, leading or trailing slashes give empty words, which are skipped: "//api//status/"
    // gives api, status.
    std::vector<std::string_view> segments;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (!segment.empty())
            segments.push_back(segment);
        // With no slash left, the whole rest was the last word, so the loop ends.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return segments;
}

// Nine digits at most keeps the value under the int limit for stoi (999999999 < 2147483647); an
// empty word is refused.
bool AllDigits(std::string_view word, std::size_t maxLength) {
    return !word.empty() && word.size() <= maxLength &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Field names are words of letters, digits, dots, dashes and underscores.
bool FieldName(std::string_view word) {
    // These characters never include a space or a quote, so a field name stays one word of a SET
    // or GET line.
    return !word.empty() && word.size() <= 64 && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

std::string Text(std::string_view word) {
    return std::string(word);
}

// The body as a JSON object whose keys are all in allowed; an empty body is an empty
// object unless one is required.
class Body {
public:
    // Text of only whitespace, including the empty string, counts as blank, because all_of is true
    // on an empty range.
    Body(std::string_view text, std::vector<std::string_view> allowed, bool required)
        : allowed_(std::move(allowed)) {
        const bool blank = std::all_of(text.begin(), text.end(), [](char c) {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n';
        });
        if (blank) {
            if (required)
                Fail(400, "syntax", "the body is a JSON object with " + AllowedText());
            json_ = Json::object();
            return;
        }
        try {
            json_ = Json::parse(text);
        } catch (const Json::exception& e) {
            Fail(400, "syntax", std::string("the body is not valid JSON: ") + e.what());
            return;
        }
        if (!json_.is_object()) {
            Fail(400, "syntax", "the body is a JSON object with " + AllowedText());
            return;
        }
        // An empty allowed list turns the key check off; PatchCard relies on this to take any
        // field names.
        if (allowed_.empty())
            return;  // any key: the caller checks them
        // ordered_json keeps the keys in body order, so the first unknown key as sent is the one
        // reported.
        for (const auto& [key, value] : json_.items()) {
            if (std::find(allowed_.begin(), allowed_.end(), key) == allowed_.end()) {
                Fail(400, "syntax",
                     "unknown key \"" + key + "\" (this route takes " + AllowedText() + ")");
                return;
            }
        }
    }

    bool Failed() const { return error_.has_value(); }
    // Valid only after Failed() is true, since it reads error_ without checking it.
    HttpPlan Refusal() const { return Refused(error_->status, error_->code, error_->message); }
    const Json& Object() const { return json_; }

    // Always false once the body has failed, so a caller cannot mistake a broken body for one that
    // has the key.
    bool Has(const std::string& key) const { return !Failed() && json_.contains(key); }

    // A whole number that fits an int; nothing (and the body failed) when it is missing
    // or something else.
    std::optional<int> Number(const std::string& key) {
        if (Failed())
            return std::nullopt;
        if (!json_.contains(key)) {
            Fail(400, "syntax", "\"" + key + "\" is missing");
            return std::nullopt;
        }
        const auto number = NumberOf(json_[key]);
        if (!number)
            Fail(400, "bad-value", "\"" + key + "\" is a whole number");
        return number;
    }

    // A string, in double quotes as one word of a command line.
    std::optional<std::string> Word(const std::string& key) {
        if (Failed())
            return std::nullopt;
        if (!json_.contains(key)) {
            Fail(400, "syntax", "\"" + key + "\" is missing");
            return std::nullopt;
        }
        const Json& value = json_[key];
        if (!value.is_string()) {
            Fail(400, "bad-value", "\"" + key + "\" is a string");
            return std::nullopt;
        }
        const std::string& text = value.get_ref<const std::string&>();
        const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return c == '"' || byte < 0x20 || byte == 0x7F;
        });
        if (!plain) {
            Fail(400, "bad-value", "\"" + key + "\" holds a double quote or a control character");
            return std::nullopt;
        }
        return "\"" + text + "\"";
    }

    // Unsigned values are tested first with their own upper bound. For example, 3000000000 gives
    // nothing, and -5 passes through the signed branch as -5.
    static std::optional<int> NumberOf(const Json& value) {
        if (value.is_number_unsigned()) {
            const auto n = value.get<std::uint64_t>();
            if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return static_cast<int>(n);
            return std::nullopt;
        }
        if (value.is_number_integer()) {
            const auto n = value.get<std::int64_t>();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return static_cast<int>(n);
        }
        return std::nullopt;
    }

private:
    // Only the first failure is kept, so the refusal names the first bad key in the order the
    // caller asked.
    void Fail(int status, std::string code, std::string message) {
        if (!error_)
            error_ = HttpError{status, std::move(code), std::move(message)};
    }
    // Gives a readable list such as "width", "height" for the error messages.
    std::string AllowedText() const {
        if (allowed_.empty())
            return "fields";
        std::string text;
        for (const std::string_view key : allowed_)
            text += (text.empty() ? "\"" : ", \"") + std::string(key) + "\"";
        return text;
    }

    std::vector<std::string_view> allowed_;
    Json json_;
    std::optional<HttpError> error_;
};

// Writes the card through the out parameter. On success it returns a default, empty plan, so
// callers decide by whether card is set, not by the plan. "12a" or a ten-digit number gives 404.
// "007" gives card 7.
HttpPlan CardOf(std::string_view segment, std::optional<int>& card) {
    if (!AllDigits(segment, 9))
        return Refused(404, "unknown-card", "no card " + Text(segment));
    card = std::stoi(std::string(segment));
    return {};
}

HttpPlan PatchCard(int card, std::string_view text) {
    // No allowed keys, so any field name reaches the loop, where each name and value is checked.
    Body body(text, {}, true);
    if (body.Failed())
        return body.Refusal();
    const Json& object = body.Object();
    if (object.empty())
        return Refused(400, "syntax", "the body names at least one field");
    // The object-size cap bounds how many SET lines one request can run.
    if (object.size() > kMaxPatchFields)
        return Refused(400, "syntax",
                       "one request sets at most " + std::to_string(kMaxPatchFields) + " fields");
    HttpPlan plan;
    plan.kind = HttpPlan::Kind::kFields;
    plan.card = card;
    // Every field is checked before the first is set, so a bad body changes nothing.
    for (const auto& [field, value] : object.items()) {
        // A bad name is answered 404, like a field the card does not have, rather than as a syntax
        // error.
        if (!FieldName(field))
            return Refused(404, "unknown-field", field);
        const auto number = Body::NumberOf(value);
        if (!number)
            return Refused(400, "bad-value", "\"" + field + "\" is a whole number");
        // fields and lines grow together, so fields[i] is the field that lines[i] sets, e.g.
        // "volume" and "SET 129 volume 40".
        plan.fields.push_back(field);
        plan.lines.push_back("SET " + std::to_string(card) + " " + field + " " +
                             std::to_string(*number));
    }
    return plan;
}

// A route: the path's segments ("{}" takes any one) and what a method there asks for.
struct Route {
    // Compared exactly with the request method after HEAD has become GET.
    std::string_view method;
    std::vector<std::string_view> pattern;
    // Receives only the segments under "{}", in order, and the raw body.
    std::function<HttpPlan(const std::vector<std::string_view>& args, std::string_view body)> plan;
};

// A route without parameters: no body, or an empty object.
HttpPlan Fixed(std::string line, std::string_view text) {
    const Body body(text, {}, false);
    // A malformed body and a non-empty object get the same message.
    if (body.Failed() || !body.Object().empty())
        return Refused(400, "syntax", "this route takes no body");
    return Command(std::move(line));
}

HttpPlan FileCommand(std::string verb, std::string_view text, bool required) {
    Body body(text, {"file"}, required);
    // A body that failed to parse leaves the JSON null, which also counts as empty, so Failed()
    // must be checked. Otherwise broken JSON would pass as "no file".
    if (!required && body.Object().empty() && !body.Failed())
        return Command(verb);
    // When a required body was blank, Word returns nothing because the body already failed, and
    // Refusal reports that first error.
    const auto file = body.Word("file");
    return file ? Command(verb + " " + *file) : body.Refusal();
}

HttpPlan Confirmed(std::string verb, std::string_view text) {
    Body body(text, {"confirm"}, false);
    if (body.Failed())
        return body.Refusal();
    // Without the word the command itself explains what it would do.
    if (!body.Has("confirm"))
        return Command(verb);
    // confirm must be a string; it goes into the line in quotes like any other word.
    const auto word = body.Word("confirm");
    return word ? Command(verb + " " + *word) : body.Refusal();
}

const std::vector<Route>& Routes() {
    using Args = std::vector<std::string_view>;
    using V = std::string_view;
    // Built once on first use. Patterns of different lengths never fit the same path, so order
    // only decides which same-path route is tried first and the order of the Allow list.
    static const std::vector<Route> routes = {
        {"GET", {"status"}, [](const Args&, V body) { return Fixed("STATUS", body); }},
        {"GET", {"cards"}, [](const Args&, V body) { return Fixed("CARDS", body); }},
        {"GET",
         {"cards", "{}"},
         [](const Args& a, V body) {
             std::optional<int> card;
             // The refusal is returned only when no card was set.
             if (HttpPlan refused = CardOf(a[0], card); !card)
                 return refused;
             return Fixed("GET " + std::to_string(*card), body);
         }},
        {"PATCH",
         {"cards", "{}"},
         [](const Args& a, V body) {
             std::optional<int> card;
             if (HttpPlan refused = CardOf(a[0], card); !card)
                 return refused;
             return PatchCard(*card, body);
         }},
        {"GET",
         {"cards", "{}", "{}"},
         [](const Args& a, V body) {
             std::optional<int> card;
             if (HttpPlan refused = CardOf(a[0], card); !card)
                 return refused;
             // The field comes from the path and is checked like a PATCH field name before it
             // enters the GET line.
             if (!FieldName(a[1]))
                 return Refused(404, "unknown-field", Text(a[1]));
             return Fixed("GET " + std::to_string(*card) + " " + Text(a[1]), body);
         }},
        {"GET", {"screen"}, [](const Args&, V body) { return Fixed("SCREEN", body); }},
        {"PUT",
         {"screen"},
         [](const Args&, V text) {
             Body body(text, {"width", "height"}, true);
             const auto width = body.Number("width");
             // Both keys are read even after the first fails; Refusal then reports only the width
             // error, e.g. for {"width":"x"}.
             const auto height = body.Number("height");
             if (!width || !height)
                 return body.Refusal();
             return Command("SCREEN " + std::to_string(*width) + " " + std::to_string(*height));
         }},
        {"POST",
         {"templates", "{}", "recall"},
         [](const Args& a, V body) {
             // Only the digit form is checked here; the number goes into the line as sent, leading
             // zeros included.
             if (!AllDigits(a[0], 9))
                 return Refused(400, "bad-value", "templates are numbered 1 to 15");
             return Fixed("RECALL " + Text(a[0]), body);
         }},
        {"POST",
         {"templates", "{}", "store"},
         [](const Args& a, V body) {
             if (!AllDigits(a[0], 9))
                 return Refused(400, "bad-value", "templates are numbered 1 to 15");
             return Fixed("STORE " + Text(a[0]), body);
         }},
        {"POST", {"sync"}, [](const Args&, V body) { return FileCommand("SYNC", body, false); }},
        {"POST", {"open"}, [](const Args&, V body) { return FileCommand("OPEN", body, true); }},
        {"POST", {"save"}, [](const Args&, V body) { return FileCommand("SAVE", body, true); }},
        {"POST",
         {"fade"},
         [](const Args&, V text) {
             Body body(text, {"picture", "seconds"}, true);
             const auto picture = body.Number("picture");
             const auto seconds = body.Number("seconds");
             if (!picture || !seconds)
                 return body.Refusal();
             return Command("FADE " + std::to_string(*picture) + " " + std::to_string(*seconds));
         }},
        {"GET", {"clock"}, [](const Args&, V body) { return Fixed("CLOCK GET", body); }},
        {"PUT",
         {"clock"},
         [](const Args&, V text) {
             Body body(text, {"time"}, true);
             const auto time = body.Word("time");
             if (!time)
                 return body.Refusal();
             std::string lower = *time;
             std::transform(lower.begin(), lower.end(), lower.begin(),
                            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
             // The compare includes the quotes Word added, so "now" in any case becomes the bare
             // word NOW, and any other text stays quoted.
             if (lower == "\"now\"")
                 return Command("CLOCK SET NOW");
             return Command("CLOCK SET " + *time);
         }},
        {"POST", {"detect"}, [](const Args&, V body) { return Confirmed("DETECT", body); }},
        {"POST",
         {"factory-reset"},
         [](const Args&, V body) { return Confirmed("FACTORYRESET", body); }},
        {"GET", {"schedule"}, [](const Args&, V body) { return Fixed("SCHEDULE", body); }},
        {"POST",
         {"schedule", "start"},
         [](const Args&, V text) {
             Body body(text, {"file"}, true);
             // A blank body fails as required, so Word returns nothing and the blank-body error is
             // answered.
             const auto file = body.Word("file");
             return file ? Command("SCHEDULE START " + *file) : body.Refusal();
         }},
        {"POST",
         {"schedule", "stop"},
         [](const Args&, V body) { return Fixed("SCHEDULE STOP", body); }},
        {"GET",
         {"events"},
         [](const Args&, V) {
             // The body is not looked at for an event stream.
             HttpPlan plan;
             plan.kind = HttpPlan::Kind::kEvents;
             return plan;
         }},
    };
    return routes;
}

// The placeholders' segments when the path fits the pattern.
std::optional<std::vector<std::string_view>> Match(const std::vector<std::string_view>& pattern,
                                                   const std::vector<std::string_view>& path) {
    // Every segment must be present, so "cards/129/volume" does not fit {"cards","{}"}.
    if (pattern.size() != path.size())
        return std::nullopt;
    std::vector<std::string_view> args;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Example: pattern cards, {} against cards, 129 gives args {129}.
        if (pattern[i] == "{}")
            args.push_back(path[i]);
        else if (pattern[i] != path[i])
            return std::nullopt;
    }
    return args;
}

}  // namespace

HttpPlan PlanRequest(std::string_view method, std::string_view path, std::string_view body) {
    // The size check comes before any parsing, so an oversized body is refused whatever the route.
    if (body.size() > kMaxHttpBodyBytes)
        return Refused(413, "too-large",
                       "the body is larger than " + std::to_string(kMaxHttpBodyBytes) + " bytes");
    // A HEAD asks what a GET would answer.
    const std::string_view asked = method == "HEAD" ? std::string_view("GET") : method;
    std::vector<std::string_view> segments = Segments(path);
    std::string allow;
    // Paths outside api never enter the loop and end as 404.
    if (!segments.empty() && segments.front() == "api") {
        segments.erase(segments.begin());
        for (const Route& route : Routes()) {
            const auto args = Match(route.pattern, segments);
            if (!args)
                continue;
            // HEAD is answered by the GET route's builder, while messages below still name the
            // method as sent.
            if (route.method == asked)
                return route.plan(*args, body);
            // Example: DELETE /api/screen collects "GET, PUT"; HEAD is never listed.
            allow += (allow.empty() ? "" : ", ") + Text(route.method);
        }
    }
    // A path that some route serves, but not with this method, gets 405 with Allow; only a path no
    // route fits gets 404.
    if (!allow.empty()) {
        HttpPlan plan = Refused(405, "method-not-allowed",
                                Text(method) + " is not served here (allowed: " + allow + ")");
        plan.allow = allow;
        return plan;
    }
    return Refused(404, "unknown-route", "no route " + Text(method) + " " + Text(path));
}

}  // namespace kov::service
