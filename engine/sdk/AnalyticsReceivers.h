#pragma once
// The five analytics receivers installed together: the desktop ones, which write what they would send
// to one analytics journal, or none (every receiver off).

#include <memory>
#include <string>

#include "engine/sdk/AnalyticsJournal.h"

namespace engine {

class AnalyticsReceivers {
public:
    /// Installs the desktop analytics, app-metrics, social, engine-analytics and attribution receivers,
    /// all writing to a journal at `journalPath`; returns that journal.
    static std::shared_ptr<AnalyticsJournal> InstallDesktop(const std::string& journalPath);
    /// Turns every receiver off; the journal writes what is queued and closes.
    static void Uninstall();
};

}  // namespace engine
