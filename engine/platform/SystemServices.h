#pragma once
// What the game asks of the operating system outside its window's drawing: open a link in the system
// browser and send the game to the background. The window backend installs its own provider while it
// runs; without one (headless runs, tests) each call is logged and reported as not done. Tests install a
// recorder. Every failure is logged here, so callers only decide what the player sees.

#include <memory>
#include <string>

namespace engine {

class SystemServices {
public:
    /// What a backend provides. Each call returns false, with the reason in `error`, when it failed.
    class Provider {
    public:
        virtual ~Provider() = default;
        /// Hands the link to the system's browser, without a shell.
        virtual bool OpenUrl(const std::string& url, std::string& error) = 0;
        /// Minimises the game's window (the desktop's way of going to the background).
        virtual bool SendToBackground(std::string& error) = 0;
    };

    /// Installs the provider (null: none); returns the one it replaces.
    static std::shared_ptr<Provider> SetProvider(std::shared_ptr<Provider> provider);
    static std::shared_ptr<Provider> provider();

    /// Opens a link that the caller has already checked; false (logged) when nothing was opened.
    static bool OpenUrl(const std::string& url);
    /// Sends the game to the background; false (logged) when that could not be done.
    static bool SendToBackground();

    /// A link made fit for the log: printable ASCII only, at most 200 characters.
    static std::string Printable(const std::string& text);
};

}  // namespace engine
