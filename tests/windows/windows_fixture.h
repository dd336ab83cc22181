// A fixture for the windows' tests: the whole window layout, made fresh for
// each test over an empty support folder of its own, with a scripted prompter
// in place of the message windows, a recording URL opener in place of the
// desktop, and a recorded terminate in place of quitting.
#pragma once

#include <QUrl>
#include <memory>
#include <vector>

#include "platform/prompter.h"
#include "platform/system_services.h"
#include "tests/support/design_fixture.h"
#include "tests/support/service_helpers.h"
#include "theme/theme_manager.h"
#include "windows/window_layout.h"

namespace ludmark::windows::test {

// Modifier keys as a test holds them.
class HeldKeys final : public platform::SystemServices {
   public:
    explicit HeldKeys(unsigned bits) : bits_(bits) {}
    unsigned modifiers() const override { return bits_; }

   private:
    unsigned bits_;
};

// Installs `s` as the system services for the life of this object, then puts
// the previous record back.
class ScopedSystemServices {
   public:
    explicit ScopedSystemServices(platform::SystemServices& s)
        : use_(ludmark::test::servicesWith(&Services::systemServices, &s)) {}

   private:
    ScopedServices use_;
};

class WindowsFixture : public ludmark::test::DesignFixture {
   protected:
    void SetUp() override {
        DesignFixture::SetUp();
        makeLayout();
    }
    void TearDown() override {
        scripted_.reset();
        layout_.reset();
        DesignFixture::TearDown();
    }

    WindowLayout& layout() { return *layout_; }
    AppDelegate& delegate() { return layout_->delegate(); }
    // Every window gone and made anew over the same support folder, as the
    // application's next start makes them (what the windows showed goes with
    // them; the design stays until the caller loads the saved one).
    void startAgain() {
        scripted_.reset();
        layout_.reset();
        makeLayout();
    }

    platform::ScriptedPrompter prompter_;
    std::vector<QUrl> opened_;
    int terminated_ = 0;

   private:
    void makeLayout() {
        layout_ = std::make_unique<WindowLayout>();
        scripted_ =
            std::make_unique<ScopedServices>(ludmark::test::servicesWith(&Services::prompter, &prompter_));
        delegate().setTerminate([this] { ++terminated_; });
        delegate().setUrlOpener([this](const QUrl& url) {
            opened_.push_back(url);
            return true;
        });
    }

    std::unique_ptr<WindowLayout> layout_;
    std::unique_ptr<ScopedServices> scripted_;
};

// The windows started as the application starts them (reset, menus, the
// saved settings), in whatever theme a test switches to; the Dark theme again
// after it.
class StartedWindowsFixture : public WindowsFixture {
   protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        StartUpSteps steps;
        delegate().awakeFromNib(steps);
    }
    void TearDown() override {
        ThemeManager::sharedManager().setTheme("Dark");
        WindowsFixture::TearDown();
    }
};

}  // namespace ludmark::windows::test
