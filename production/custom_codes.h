// Custom code types: named snapshots of the whole design, each a settings
// record in the folder "Custom" of the support folder, listed in the
// submenu that hangs under the barcode-type menu's item 15100.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "production/answer_sheet.h"
#include "production/menu_model.h"

namespace ludmark {

inline constexpr const char* kCustomFolderName = "Custom";
inline constexpr std::int32_t kSaveCustomCodeTag = 15101;
inline constexpr std::int32_t kFirstCustomCodeTag = 15103;
// Tags 15103..15199: a 98th type would decode to another menu id.
inline constexpr std::size_t kMaxCustomCodes = 97;

// The submenu: "Save Custom Code" (15101), a separator, then one item per
// record in "Custom" (files whose names begin with "." are skipped), titled by
// its record name, tags from 15103, sorted by file name, at most 97.
std::shared_ptr<Menu> CreateCustomMenu();
// Asks "Name this custom code type"; the answer saves it (through the
// question's completion and AnswerActions::saveCustomCode).  Returns 0.
std::int32_t SaveCustomCode();
// Applies the custom code type of the item tagged menuId x 100 + item in the
// custom-code submenu of the main menu.  Returns 0.
std::int32_t GetCustMenuItem(std::int32_t menuId, std::int32_t item, std::int32_t ignored);

// A custom code type's name as a file name that stays in "Custom": '/', '\\'
// and control bytes become '_', leading dots become '_', the name is cut to
// 254 bytes.  Nothing when no name is left.
std::optional<std::string> cleanCustomCodeName(std::string_view name);
// The path of the custom code type `name` (already clean), the folder
// "Custom" created when missing; "" when it cannot be made.
std::string customCodePath(std::string_view name);
// Saves the design as the custom code type `name` (cleaned first) and
// rebuilds the submenu.  False when the name is refused or the file not written.
bool saveCustomCodeNamed(std::string_view name);
// Hangs a fresh custom-code submenu under the item 15100 of the main menu's
// barcode-type column (nothing when the bar has no such item).
void refreshCustomMenu();

// The answers of the question sheets as this program handles them: saving a
// custom code type, rebuilding the preview, storing the design into the label
// item, the colour wells.  The windows install one (setAnswerActions).
class DesignAnswerActions : public AnswerActions {
   public:
    void doUpdate() override;
    void saveCustomCode(const std::string& path, const std::string& name) override;
    void setItemDataSelItems(std::int32_t group) override;
};

}  // namespace ludmark
