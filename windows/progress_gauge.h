// The progress gauge of serial, import and colour-library runs: a small
// window with a title line and either a bar or a line of text.  The gauge
// keeps its state in its own model (the bar widget forgets its value when its
// range changes), so a second run starts where the first one left the bar.
// While a run blocks the event loop, every call repaints the window without
// delivering the user's input to any window; the first one returns once the
// window is on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "theme/message_windows.h"

class QProgressBar;

namespace ludmark {
class TDWLabel;
}

namespace ludmark::windows {

// What the gauge shows, apart from any widget.
struct GaugeModel {
    enum class Bar { Determinate, Indeterminate };

    std::string title;
    std::string text;
    std::int64_t value = 0;
    std::int64_t maximum = 0;
    Bar bar = Bar::Determinate;
    bool barShown = true;  // else the text line
    bool visible = false;

    // mode 0: the bar from 0 to maximum; 1: the bar without a measure; 2: the
    // text line (the bar keeps its setting); any other mode changes only the
    // title.  The value stays where it was; the gauge becomes visible.
    void show(std::string_view newTitle, std::int64_t newMaximum, std::int32_t mode);
    // The bar stands at current (below the value it moves back); the maximum stays.
    void set(std::int64_t current) { value = current; }
    void setText(std::string_view newText) { text = std::string(newText); }
    void close() { visible = false; }
};

class ProgressGauge final : public ThemedPanel {
   public:
    explicit ProgressGauge(QWidget* parent = nullptr);

    // The window's controls (outlets).
    TDWLabel* ProgressLabel() const { return title_; }
    QProgressBar* ProgressBar() const { return bar_; }
    TDWLabel* progressAsText() const { return text_; }
    const GaugeModel& model() const { return model_; }

    // What ShowGauge, SetGauge, SetGaugeText and CloseGauge do to the window.
    void showGauge(std::string_view title, std::int64_t maximum, std::int32_t mode);
    void setGauge(std::int64_t current);
    void setGaugeText(std::string_view text);
    void closeGauge();

   protected:
    void reject() override {}  // Escape never hides a run's gauge

   private:
    // Shows the model, then repaints at once and lets the window system draw
    // it, with user input held back until the run returns to the event loop.
    void present();
    // Mapped and exposed by the window system.
    bool onScreen() const;

    GaugeModel model_;
    TDWLabel* title_;
    QProgressBar* bar_;
    TDWLabel* text_;
};

}  // namespace ludmark::windows
