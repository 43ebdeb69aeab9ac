#pragma once
// The installed implementation of one outside service: the game installs one at start-up, tests install
// their doubles, and with none installed the service is an `Off` implementation that drops every call.
//
// The slot always holds a service (the off one from the start), so reading it never writes: the
// analytics worker may call a receiver while the game thread asks the same receiver whether it is
// ready. Installing is the game thread's business.

#include <memory>

namespace engine {

template <class Service, class Off>
class ServiceSlot {
public:
    /// The installed service, or the off one when none was installed.
    static Service& Current() { return *Installed(); }
    /// Installs a service; null goes back to the off one. The previous service is destroyed.
    static void Set(std::unique_ptr<Service> service) {
        Installed() = service ? std::move(service) : std::make_unique<Off>();
    }

private:
    static std::unique_ptr<Service>& Installed() {
        static std::unique_ptr<Service> service = std::make_unique<Off>();
        return service;
    }
};

}  // namespace engine
