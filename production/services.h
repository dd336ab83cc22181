// The production layer's replaceable services as a record, installed with
// the others through setServices (app/services.h); null means the default.
#pragma once

namespace ludmark {

class AnswerActions;
class ProgressGauge;
struct MenuBar;
class ScreenMirror;

// Not owned: each stays alive while it is installed.
struct ProductionServices {
    AnswerActions* answerActions = nullptr;  // answerActions(): else the colour look-up only
    ProgressGauge* progressGauge = nullptr;  // progressGauge(): else progress lines on stderr
    MenuBar* mainMenu = nullptr;             // mainMenu(): else an empty menu bar
    ScreenMirror* screenMirror = nullptr;    // screenMirror(): else the headless mirror
};

// The production services installed now.
const ProductionServices& productionServices();
// Installs the production part of the services (setServices calls it).
void installProductionServices(const ProductionServices& services);

}  // namespace ludmark
