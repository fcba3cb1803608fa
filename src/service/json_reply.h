#pragma once
// The control service's replies as HTTP answers with JSON bodies. A reply's text is a list
// of key=value words; as JSON it is an object whose numbers are numbers, whose quoted
// values are strings and whose comma lists of numbers ("input=129,130") are arrays. An
// error is {"error": code, "message": text} with the status that fits its code.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "app/control_commands.h"

namespace kov::service {

using Json = nlohmann::ordered_json;

struct HttpAnswer {
    int status = 200;
    Json body = Json::object();
};

// The key=value words of a reply's text as an object; a word without "=" is a key whose
// value is true.
Json ReplyObject(std::string_view text);

// The HTTP status of an error code: 400 for what the client sent wrong, 404 for what does
// not exist, 503 while busy, 502 when the device or a file failed.
int ErrorStatus(std::string_view code);

HttpAnswer ErrorAnswer(int status, std::string code, std::string message);
HttpAnswer AnswerOf(const ControlReply& reply);

// The answer to a PATCH of a card: replies holds the reply of each field's SET in order,
// up to and including the first that failed. Each field set lists the value used and,
// where a rule moved it, the value asked.
HttpAnswer FieldsAnswer(int card, const std::vector<std::string>& fields,
                        const std::vector<ControlReply>& replies);

// {"card":129,"part":"source","origin":"remote"}
Json EventObject(const CardChange& change);

// The JSON text of json in UTF-8; bytes that are not UTF-8 become U+FFFD, never an
// exception.
std::string JsonText(const Json& json);

}  // namespace kov::service
