#pragma once
// A document opener that records what it was asked to open instead of starting a viewer,
// and answers with a scripted outcome at once.

#include <filesystem>
#include <vector>

#include "core/platform/open_document.h"

namespace kov::test {

class RecordingDocumentOpener final : public DocumentOpener {
public:
    void Open(const std::filesystem::path& path, Done done) override {
        opened.push_back(path);
        done(outcome);
    }

    std::vector<std::filesystem::path> opened;
    OpenOutcome outcome;  // opened, unless a test says otherwise
};

}  // namespace kov::test
