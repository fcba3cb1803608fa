/*
 * Turns the control service's reply text into JSON and into HTTP answers. ReplyObject splits the
 * text into words and Value types each value with Number and ListKey. AnswerOf makes a successful
 * reply a 200 answer and routes a failed one through ErrorStatus and ErrorAnswer; FieldsAnswer
 * does the same for each field of a multi-field SET. EventObject parses an event line after its
 * first word with ReplyObject, and JsonText writes any body out as text.
 */
#include "service/json_reply.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace kov::service {
namespace {

// A decimal number as the replies write them: an optional minus and up to 18 digits.
std::optional<std::int64_t> Number(std::string_view text) {
    // At most 18 digits keeps the value below 10^18, inside int64, so from_chars cannot overflow.
    // "-" alone, "+5" and "" are rejected, while "007" gives 7.
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The lists of card IDs the replies carry; empty they are still lists.
bool ListKey(std::string_view key) {
    return key == "input" || key == "output" || key == "slots";
}

// A quoted value is always a string, so name="42" stays "42". An empty value is [] for a list key
// (input=) and "" for any other key.
Json Value(std::string_view key, std::string_view raw, bool quoted) {
    if (quoted)
        return Json(std::string(raw));
    if (const auto number = Number(raw))
        return Json(*number);
    if (raw.empty())
        return ListKey(key) ? Json::array() : Json("");
    // A comma list of numbers is an array; anything else stays text.
    Json list = Json::array();
    std::string_view rest = raw;
    // "129,130" gives [129,130]. One bad piece, as in "129,x", or the empty last piece of "129,",
    // turns the whole value back into its text.
    while (true) {
        const std::size_t comma = rest.find(',');
        const auto number = Number(rest.substr(0, comma));
        if (!number)
            return Json(std::string(raw));
        list.push_back(*number);
        if (comma == std::string_view::npos)
            return list;
        rest = rest.substr(comma + 1);
    }
}

}  // namespace

// Quotes are dropped from the word, and only a quote after the first unquoted "=" marks the value
// as quoted. For ok card=129 name="Cam 1" input= the result is {"ok":true,"card":129,"name":"Cam
// 1","input":[]}. A repeated key keeps its last value, and an unclosed quote takes the rest of the
// text into one word.
Json ReplyObject(std::string_view text) {
    Json object = Json::object();
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        // One word: up to the next space outside double quotes.
        std::string word;
        bool quoted = false;    // inside quotes now
        bool hadQuote = false;  // the value was written in quotes
        std::size_t equals = std::string::npos;
        for (; i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t')); ++i) {
            if (text[i] == '"') {
                quoted = !quoted;
                if (equals != std::string::npos)
                    hadQuote = true;
                continue;
            }
            if (text[i] == '=' && equals == std::string::npos && !quoted)
                equals = word.size();
            word += text[i];
        }
        if (equals == std::string::npos) {
            object[word] = true;
            continue;
        }
        const std::string key = word.substr(0, equals);
        object[key] = Value(key, std::string_view(word).substr(equals + 1), hadQuote);
    }
    return object;
}

int ErrorStatus(std::string_view code) {
    if (code == "unknown-card" || code == "unknown-field" || code == "unknown-command" ||
        code == "unknown-route")
        return 404;
    if (code == "busy")
        return 503;
    if (code == "failed")
        return 502;
    if (code == "unauthorized")
        return 401;
    if (code == "too-large")
        return 413;
    if (code == "method-not-allowed")
        return 405;
    return 400;  // syntax, bad-value, confirm and anything new the client sent wrong
}

HttpAnswer ErrorAnswer(int status, std::string code, std::string message) {
    HttpAnswer answer{status, Json::object()};
    answer.body["error"] = std::move(code);
    answer.body["message"] = std::move(message);
    return answer;
}

HttpAnswer AnswerOf(const ControlReply& reply) {
    if (!reply.ok)
        return ErrorAnswer(ErrorStatus(reply.code), reply.code, reply.text);
    return {200, ReplyObject(reply.text)};
}

// Walks the shorter of fields and replies. The first failed reply becomes an error answer with its
// code's status, naming the card, the failed field and the fields set before it. Each set field
// takes used from the reply key named like the field and asked from its asked key, each only when
// present.
HttpAnswer FieldsAnswer(int card, const std::vector<std::string>& fields,
                        const std::vector<ControlReply>& replies) {
    Json set = Json::object();
    for (std::size_t i = 0; i < replies.size() && i < fields.size(); ++i) {
        const ControlReply& reply = replies[i];
        if (!reply.ok) {
            HttpAnswer answer = AnswerOf(reply);
            answer.body["card"] = card;
            answer.body["field"] = fields[i];
            answer.body["fields"] = std::move(set);  // what was set before the failure
            return answer;
        }
        const Json object = ReplyObject(reply.text);
        Json entry = Json::object();
        if (const auto used = object.find(fields[i]); used != object.end())
            entry["used"] = *used;
        if (const auto asked = object.find("asked"); asked != object.end())
            entry["asked"] = *asked;
        set[fields[i]] = std::move(entry);
    }
    HttpAnswer answer;
    answer.body["card"] = card;
    answer.body["fields"] = std::move(set);
    return answer;
}

// When the line has no space, find gives npos, and npos + 1 wraps to 0, so the whole line is
// parsed.
Json EventObject(const CardChange& change) {
    const std::string line = EventLine(change);
    return ReplyObject(std::string_view(line).substr(line.find(' ') + 1));
}

// Compact (indent -1), and non-ASCII is not escaped, so valid UTF-8 passes through unchanged.
std::string JsonText(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace kov::service
