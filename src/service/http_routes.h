#pragma once
// What an HTTP request to the control service asks for, as command lines of the line
// protocol: the route picks the verb, the path and the JSON body give its words. Every
// word that comes from the client is checked before it becomes part of a line, so no
// request can smuggle a second word or another command into a line. Pure: no sockets,
// no device.

#include <string>
#include <string_view>
#include <vector>

namespace kov::service {

// The largest request body the service reads.
inline constexpr std::size_t kMaxHttpBodyBytes = 64 * 1024;
// The most fields one PATCH may set.
inline constexpr std::size_t kMaxPatchFields = 100;

struct HttpError {
    int status = 400;
    std::string code;  // syntax, bad-value, unknown-route, method-not-allowed ...
    std::string message;
};

struct HttpPlan {
    enum class Kind {
        kCommand,  // run lines.front() and answer its reply
        kFields,   // run the SET lines in order until one fails (PATCH of a card)
        kEvents,   // open an event stream
        kRefused,  // answer error without running anything
    };
    Kind kind = Kind::kRefused;
    std::vector<std::string> lines;
    std::vector<std::string> fields;  // kFields: the field each line sets
    int card = 0;                     // kFields: the card
    HttpError error;                  // kRefused
    std::string allow;                // kRefused with 405: the methods the path takes
};

// The plan for a request. method is upper case as sent ("GET", "PATCH"); path is the
// decoded path without the query; body the raw request body.
HttpPlan PlanRequest(std::string_view method, std::string_view path, std::string_view body);

}  // namespace kov::service
