#pragma once
// Stands in for the operating system's opener while it lives: records every URL handed to it and
// restores the provider it replaced.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SystemServices.h"

namespace testing_support {

class RecordingSystemServices {
public:
    RecordingSystemServices() : _Recorder(std::make_shared<Recorder>()) {
        _Previous = engine::SystemServices::SetProvider(_Recorder);
    }
    ~RecordingSystemServices() { engine::SystemServices::SetProvider(_Previous); }
    RecordingSystemServices(const RecordingSystemServices&) = delete;
    RecordingSystemServices& operator=(const RecordingSystemServices&) = delete;

    const std::vector<std::string>& opened() const { return _Recorder->opened; }

private:
    struct Recorder : engine::SystemServices::Provider {
        std::vector<std::string> opened;
        bool OpenUrl(const std::string& url, std::string&) override {
            opened.push_back(url);
            return true;
        }
        bool SendToBackground(std::string&) override { return true; }
    };
    std::shared_ptr<Recorder> _Recorder;
    std::shared_ptr<engine::SystemServices::Provider> _Previous;
};

}  // namespace testing_support
