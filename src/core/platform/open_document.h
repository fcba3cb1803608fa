#pragma once
// Opening a document with the desktop's default application, behind a small interface so
// that tests put a recorder in its place.

#include <filesystem>
#include <functional>
#include <string>

namespace kov {

// What became of handing a document to the desktop's opener.
struct OpenOutcome {
    enum class Result {
        kOpened,    // the opener ended with exit code 0
        kNoOpener,  // the opener could not be started (not installed)
        kFailed,    // the opener ran and failed: no viewer, or the viewer refused the file
    };
    Result result = Result::kOpened;
    int exitCode = 0;    // the opener's exit code (kFailed; -1 when it crashed)
    std::string detail;  // what the opener said on its error output, or why it did not start
};

class DocumentOpener {
public:
    using Done = std::function<void(const OpenOutcome&)>;

    virtual ~DocumentOpener() = default;
    // Hands path to the desktop's opener and returns at once; done is called once, later,
    // from the caller's event loop, with the opener's result. A caller that may be gone by
    // then guards what done touches.
    virtual void Open(const std::filesystem::path& path, Done done) = 0;
};

}  // namespace kov
