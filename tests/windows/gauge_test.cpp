// The progress gauge: its own model keeps the bar where the last run left it,
// the window follows the model, and the runs reach it through the outlet.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProgressBar>

#include "production/batch_run.h"
#include "tests/windows/windows_fixture.h"
#include "theme/text_field_cell.h"

namespace ludmark::windows::test {
namespace {

TEST(GaugeModelTest, ModesAndValues) {
    struct Step {
        enum Kind { Show, Set, Text } kind;
        std::int64_t number = 0;  // the maximum of Show, the value of Set
        std::int32_t mode = 0;
        const char* text = "";
    };
    struct Expect {
        std::int64_t value, maximum;
        GaugeModel::Bar bar;
        bool barShown;
        std::string text;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Expect expect;
    };
    using B = GaugeModel::Bar;
    const std::vector<Case> cases = {
        {"a second run starts where the first one left the bar",
         {{Step::Show, 100, 0}, {Step::Set, 60}, {Step::Show, 200, 0}},
         {60, 200, B::Determinate, true, ""}},
        {"the bar moves back",
         {{Step::Show, 100, 0}, {Step::Set, 70}, {Step::Set, 20}},
         {20, 100, B::Determinate, true, ""}},
        {"SetGauge keeps the maximum",
         {{Step::Show, 100, 0}, {Step::Set, 20}},
         {20, 100, B::Determinate, true, ""}},
        {"mode 2 keeps the last text",
         {{Step::Text, 0, 0, "first"}, {Step::Show, 0, 2}},
         {0, 0, B::Determinate, false, "first"}},
        {"mode 1 has no measure",
         {{Step::Show, 100, 0}, {Step::Set, 30}, {Step::Show, 5, 1}},
         {30, 100, B::Indeterminate, true, ""}},
        {"mode 2 keeps the bar's setting",
         {{Step::Show, 0, 1}, {Step::Show, 9, 2}},
         {0, 0, B::Indeterminate, false, ""}},
        {"another mode changes nothing but the title",
         {{Step::Show, 50, 2}, {Step::Show, 80, 7}},
         {0, 0, B::Determinate, false, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaugeModel m;
        for (const Step& s : c.steps) {
            if (s.kind == Step::Show) m.show("title", s.number, s.mode);
            if (s.kind == Step::Set) m.set(s.number);
            if (s.kind == Step::Text) m.setText(s.text);
        }
        EXPECT_EQ(m.value, c.expect.value);
        EXPECT_EQ(m.maximum, c.expect.maximum);
        EXPECT_EQ(m.bar, c.expect.bar);
        EXPECT_EQ(m.barShown, c.expect.barShown);
        EXPECT_EQ(m.text, c.expect.text);
        EXPECT_TRUE(m.visible);
        EXPECT_EQ(m.title, "title");
    }
}

class Gauge : public WindowsFixture {
   protected:
    ProgressGauge& gauge() { return layout().gauge(); }
};

// The bar widget alone forgets its value when its range changes; the window
// shows the model's.
TEST_F(Gauge, WindowShowsTheModel) {
    gauge().showGauge("Importing codes", 100, 0);
    gauge().setGauge(30);
    EXPECT_TRUE(gauge().isVisible());
    EXPECT_EQ(gauge().ProgressBar()->value(), 30);
    gauge().showGauge("Searching Database", 0, 1);
    EXPECT_EQ(gauge().ProgressBar()->maximum(), 0);  // busy
    gauge().showGauge("Importing codes", 100, 0);
    EXPECT_EQ(gauge().ProgressBar()->value(), 30);

    // Past either end the bar stands at that end; the model keeps the number.
    gauge().setGauge(150);
    EXPECT_EQ(gauge().ProgressBar()->value(), 100);
    gauge().setGauge(-5);
    EXPECT_EQ(gauge().ProgressBar()->value(), 0);
    EXPECT_EQ(gauge().model().value, -5);

    gauge().setGaugeText("5012345678900");
    gauge().showGauge("Making Serial codes", 0, 2);
    EXPECT_FALSE(gauge().ProgressBar()->isVisible());
    EXPECT_TRUE(gauge().progressAsText()->isVisible());
    EXPECT_EQ(gauge().progressAsText()->text(), QStringLiteral("5012345678900"));
    EXPECT_EQ(gauge().ProgressLabel()->text(), QStringLiteral("Making Serial codes"));
    gauge().closeGauge();
    EXPECT_FALSE(gauge().isVisible());
}

TEST_F(Gauge, HugeRunsAreShownScaled) {
    gauge().showGauge("Searching Database", 10'000'000'000, 0);
    gauge().setGauge(5'000'000'000);
    const QProgressBar* bar = gauge().ProgressBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_NEAR(double(bar->value()) / bar->maximum(), 0.5, 0.01);
}

TEST_F(Gauge, RunsReachItThroughTheOutlet) {
    const unsigned char title[] =
        "\x0f"
        "Importing codes";
    ShowGauge(title, 0, 12, 0);
    SetGauge(4, 12);
    EXPECT_TRUE(gauge().isVisible());
    EXPECT_EQ(gauge().ProgressLabel()->text(), QStringLiteral("Importing codes"));
    EXPECT_EQ(gauge().ProgressBar()->value(), 4);
    CloseGauge();
    EXPECT_FALSE(gauge().isVisible());

    // Without the window the calls do nothing.
    delegate().setProgressGauge(nullptr);
    ShowGauge(title, 0, 12, 0);
    EXPECT_FALSE(gauge().isVisible());
}

// A run holds the event loop; each call lets queued work (drawing, the window
// system) through before it returns.
TEST_F(Gauge, EachCallRunsTheEventLoop) {
    QObject target;
    bool delivered = false;
    QMetaObject::invokeMethod(
        &target, [&] { delivered = true; }, Qt::QueuedConnection);
    gauge().showGauge("Importing codes", 10, 0);
    EXPECT_TRUE(delivered);
}

}  // namespace
}  // namespace ludmark::windows::test
