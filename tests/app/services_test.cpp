// The one services record: every member reaches the code that uses it, a
// null member is that service's headless default, and the guard puts the
// whole record back, nested or not.
#include "app/services.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/prompter.h"
#include "platform/system_services.h"
#include "production/answer_sheet.h"
#include "production/batch_run.h"
#include "production/menu_model.h"
#include "production/screen_mirror.h"
#include "render/build_cycle.h"
#include "render/export.h"
#include "shell/output_window.h"
#include "verify/verification_run.h"

namespace ludmark {
namespace {

// Gives the tests a clipboard with an address of its own. They compare addresses only, so the text
// handed over can be dropped.
class NoClipboard final : public platform::Clipboard {
   public:
    void replaceWith(const platform::StyledText&) override {}
};

// One double of every service, and how the code reaches each service.
struct Doubles {
    platform::ScriptedPrompter prompter;
    platform::ControlRegistry controls;
    platform::SystemServices system;
    platform::FontService fonts;
    NoClipboard clipboard;
    OutputWindow window;
    BuildActions build;
    ExportServices exports;
    AnswerActions answers;
    HeadlessGauge gauge;
    MenuBar menu;
    ScreenMirror mirror;
    VerifierServices verifier;

    // The record holds plain pointers into this object, so the Doubles must outlive every guard
    // that installs it. A service added here also needs a row in reaches(), or no test looks at
    // it.
    Services all() {
        Services s;
        s.prompter = &prompter;
        s.controls = &controls;
        s.systemServices = &system;
        s.fonts = &fonts;
        s.clipboard = &clipboard;
        s.outputWindow = &window;
        s.buildActions = &build;
        s.exportServices = &exports;
        s.answerActions = &answers;
        s.progressGauge = &gauge;
        s.mainMenu = &menu;
        s.screenMirror = &mirror;
        s.verifierServices = &verifier;
        return s;
    }
};

struct Reach {
    std::string name;
    // Called afresh for each check, since the answer changes with the installed record. Untyped
    // pointers let services of unrelated types share one table.
    std::function<const void*()> inUse;  // what the code reaches now
    const void* installed;               // the double of Doubles::all()
};

// The lambdas capture nothing and ask the accessors when called, so one table serves before,
// during and after an installation. The clipboard row takes the pointer as it is returned, because
// that one may be null.
std::vector<Reach> reaches(Doubles& d) {
    return {
        {"prompter", [] { return &platform::prompter(); }, &d.prompter},
        {"controls", [] { return &platform::controls(); }, &d.controls},
        {"systemServices", [] { return &platform::systemServices(); }, &d.system},
        {"fonts", [] { return &platform::fonts(); }, &d.fonts},
        {"clipboard", [] { return platform::clipboard(); }, &d.clipboard},
        {"outputWindow", [] { return &outputWindow(); }, &d.window},
        {"buildActions", [] { return &buildActions(); }, &d.build},
        {"exportServices", [] { return &exportServices(); }, &d.exports},
        {"answerActions", [] { return &answerActions(); }, &d.answers},
        {"progressGauge", [] { return &progressGauge(); }, &d.gauge},
        {"mainMenu", [] { return &mainMenu(); }, &d.menu},
        {"screenMirror", [] { return &screenMirror(); }, &d.mirror},
        {"verifierServices", [] { return &verifierServices(); }, &d.verifier},
    };
}

TEST(Services, EveryMemberReachesItsUsersAndTheGuardPutsTheDefaultsBack) {
    // Starting from an empty record makes the addresses collected below the headless defaults,
    // whatever was installed before.
    ScopedServices headless(Services{});
    Doubles d;
    const std::vector<Reach> rows = reaches(d);
    std::vector<const void*> defaults;
    for (const Reach& r : rows) defaults.push_back(r.inUse());
    EXPECT_EQ(platform::clipboard(), nullptr);  // headless there is none

    {
        ScopedServices use(d.all());
        for (const Reach& r : rows) {
            SCOPED_TRACE(r.name);
            EXPECT_EQ(r.inUse(), r.installed);
        }
    }
    // The inner guard is gone here. Row i pairs with defaults[i] because both were filled in the
    // same order.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(rows[i].inUse(), defaults[i]);
        // Shows that default and double are different objects, without which the checks inside the
        // block would prove nothing.
        EXPECT_NE(rows[i].inUse(), rows[i].installed);
    }
}

TEST(Services, AnInnerGuardChangesOneServiceAndRestoresTheWholeOuterRecord) {
    Doubles outer;
    platform::ScriptedPrompter inner;
    // Declared after both doubles, so it is destroyed first and puts the earlier record back while
    // they still exist.
    ScopedServices useOuter(outer.all());
    {
        // Copying the installed record keeps the outer pointers in the members not touched below;
        // an empty Services would turn those back to their defaults too.
        Services s = installedServices();
        s.prompter = &inner;
        // Null selects the default for this service; it does not mean "leave the outer one in
        // place".
        s.outputWindow = nullptr;
        ScopedServices useInner(s);
        EXPECT_EQ(&platform::prompter(), &inner);
        EXPECT_NE(&outputWindow(), &outer.window);  // back to the default
        EXPECT_EQ(&mainMenu(), &outer.menu);        // the rest stays
    }
    for (const Reach& r : reaches(outer)) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.inUse(), r.installed);
    }
}

TEST(Services, SetServicesReplacesEveryLayersPart) {
    Doubles d;
    // Reinstalls the current record just to have it restored at the end, as the bare setServices
    // calls below have no guard of their own.
    ScopedServices restore(installedServices());
    setServices(d.all());
    // The empty record has to displace all the doubles set just before; a layer skipped by this
    // call would still reach its double and fail below.
    setServices(Services{});
    for (const Reach& r : reaches(d)) {
        SCOPED_TRACE(r.name);
        EXPECT_NE(r.inUse(), r.installed);
    }
}

}  // namespace
}  // namespace ludmark
