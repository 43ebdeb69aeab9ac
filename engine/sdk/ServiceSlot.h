#pragma once
// The installed implementation of one outside service: the game installs one at start-up, tests install
// their doubles, and with none installed the service is an `Off` implementation that drops every call.

#include <memory>

namespace engine {

template <class Service, class Off>
class ServiceSlot {
public:
    /// The installed service, or the off one when none was installed.
    static Service& Current() {
        auto& s = Installed();
        if (!s) s = std::make_unique<Off>();
        return *s;
    }
    /// Installs a service; null goes back to the off one. The previous service is destroyed.
    static void Set(std::unique_ptr<Service> service) { Installed() = std::move(service); }

private:
    static std::unique_ptr<Service>& Installed() {
        static std::unique_ptr<Service> service;
        return service;
    }
};

}  // namespace engine
