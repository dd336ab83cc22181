# Include paths that moved when the folders became layered libraries.
# Apply to a branch started before that change:
#   git grep -lz '#include "' -- '*.cpp' '*.h' '*.inc' | xargs -0 sed -i -f scripts/include_renames.sed
s|#include "app/toolbox.h"|#include "shell/toolbox.h"|
s|#include "app/utilities.h"|#include "shell/utilities.h"|
s|#include "app/string_table.h"|#include "shell/string_table.h"|
s|#include "symbology/core/text_buffer.h"|#include "shell/text_buffer.h"|
s|#include "symbology/core/dispatcher.h"|#include "dispatch/dispatcher.h"|
s|#include "production/options_comment.h"|#include "render/options_comment.h"|
s|#include "render/preview_files.h"|#include "shell/preview_files.h"|
s|#include "app/online_fetch.h"|#include "shell/online_fetch.h"|
s|#include "app/windows/|#include "windows/|
s|#include "theme/entry_keys.h"|#include "windows/entry_keys.h"|
