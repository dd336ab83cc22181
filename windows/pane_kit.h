// What the main window's panes are built from: themed controls placed from
// the layout table, each with its action, registered by item number where
// the core reaches it.  A pane's pop-ups carry MenuItemTags; their title is
// their own (the state mirror sets it apart from the items).
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "theme/button_cell.h"
#include "theme/checkbox_cell.h"
#include "theme/control_slot.h"
#include "theme/popup_button.h"
#include "theme/text_field_cell.h"
#include "theme/text_scroll_view.h"

namespace ludmark::windows {

// One item of a pane's pop-up: its title and MenuItemTag (0: none).
struct PopUpItem {
    const char* title;
    int tag;
};

// A pop-up whose title the core sets apart from its items: a title that is an
// item chooses it, any other is shown in place of the chosen item (as the
// width unit "inch" or the "BWR" of the reduction pop-up are).
class PanePopUp : public TDWPopUpButton {
   public:
    explicit PanePopUp(QWidget* parent = nullptr);
    ~PanePopUp() override;
    PanePopUp(const PanePopUp&) = delete;
    PanePopUp& operator=(const PanePopUp&) = delete;

    // Shows title: chooses the item of that title, else shows it in place.
    void showTitle(const QString& title);
    // The title shown (the text in place, else the chosen item's).
    QString shownTitle() const { return stringValue(); }
    // Called with the chosen item's tag and title when the user chooses one.
    void setAction(std::function<void(int tag, const QString& title)> action);
    // Chooses the item with this tag as the user would (the action runs); false without one.
    bool chooseTag(int tag);

    platform::Control& paneControl() { return control_; }
    ControlSlot& paneSlot() { return slot_; }

   protected:
    // The title to show for one the core sets; by default that title.
    virtual QString titleFor(const QString& coreTitle) { return coreTitle; }

   private:
    class Control final : public platform::Control {
       public:
        explicit Control(PanePopUp& popup) : popup_(popup) {}
        std::string text() const override;
        void setText(std::string_view utf8) override;
        std::string title() const override { return text(); }
        void setTitle(std::string_view utf8) override;
        platform::TextRange selection() const override { return {}; }
        void setSelection(platform::TextRange) override {}
        void replaceSelection(std::string_view) override {}
        void setItems(std::span<const std::string> titles) override;
        bool enabled() const override { return popup_.isEnabled(); }
        void setEnabled(bool on) override { popup_.setEnabled(on); }

       private:
        PanePopUp& popup_;
    };
    std::function<void(int, const QString&)> action_;
    Control control_{*this};
    ControlSlot slot_{control_};
};

// The code-type pop-up: it shows the barcode-type menu (the main menu's one
// object) instead of a list of its own; its title is the code type's name.
class CodeTypePopUp final : public PanePopUp {
   public:
    using PanePopUp::PanePopUp;
    void setMenu(QMenu* menu) { menu_ = menu; }
    QMenu* menu() const { return menu_; }
    // After a code type was chosen from the menu.
    void setChosen(std::function<void()> chosen) { chosen_ = std::move(chosen); }
    // Chooses the menu item as the user would: its command, then the chosen action.
    void choose(QAction* action);
    void showPopup() override;

    // A code type was just chosen from the type menu (here or in the main
    // menu) by the item titled `title`: the pop-up shows that title, not the
    // core's name for the type, which several items may share (ITF ICELAND
    // and ITF-UCC are both built as ITF).  It does so for as long as the core
    // names the same type; any other type shows the core's name again.
    void showChosenType(const QString& title);

   protected:
    QString titleFor(const QString& coreTitle) override;

   private:
    // The type as the core names it when the item was chosen.
    struct Chosen {
        QString title;      // the item's own title
        QString coreTitle;  // what the core showed for it
        std::int32_t code = 0, variation = 0, nCheck = 0;
    };
    bool stillChosen() const;

    QPointer<QMenu> menu_;
    std::function<void()> chosen_;
    std::optional<Chosen> chosenType_;
    QString coreTitle_;  // the last title the core set
};

// A button that shows a small picture by name ("Ser": digits only; "Icon": bars).
class ImageButton final : public QAbstractButton {
   public:
    explicit ImageButton(QWidget* parent = nullptr);
    void setImageNamed(const QString& name);
    const QString& imageName() const { return name_; }

   protected:
    void paintEvent(QPaintEvent* event) override;

   private:
    QString name_;
};

// A pane's captions and hints at the size the pages are laid out for.
inline constexpr double kCaptionPoints = 10;

// Controls of pane `pane` (its layout-table name), placed and named.
TDWLabel* paneLabel(QWidget* parent, std::string_view pane, std::string_view name, const QString& text);
// An entry field routed to the core by item number (and registered under it).
TDWTextScrollView* paneField(QWidget* parent, std::string_view pane, std::string_view name, std::int32_t tag);
TDWCheckBox* paneCheck(QWidget* parent, std::string_view pane, std::string_view name, const QString& title,
                       std::function<void()> action);
TDWButton* paneButton(QWidget* parent, std::string_view pane, std::string_view name, const QString& title,
                      std::function<void()> action);
template <class P = PanePopUp>
P* panePopUp(QWidget* parent, std::string_view pane, std::string_view name,
             std::initializer_list<PopUpItem> items,
             std::function<void(int tag, const QString& title)> action);

// Sets a check box without calling its action.
void setChecked(TDWCheckBox* box, bool on);

void placeControl(QWidget* w, std::string_view pane, std::string_view name);

template <class P>
P* panePopUp(QWidget* parent, std::string_view pane, std::string_view name,
             std::initializer_list<PopUpItem> items,
             std::function<void(int tag, const QString& title)> action) {
    auto* p = new P(parent);
    placeControl(p, pane, name);
    for (const PopUpItem& i : items) p->addItem(QString::fromUtf8(i.title), i.tag);
    p->setAction(std::move(action));
    return p;
}

}  // namespace ludmark::windows
