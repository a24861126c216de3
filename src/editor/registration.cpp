#include "editor/registration.h"

#include "editor/edit_window.h"
#include "editor/editor.h"
#include "editor/file_editor.h"
#include "editor/memo.h"
#include "editor/position_indicator.h"
#include "foundation/type_ids.h"
#include "views/registration.h"

namespace ks {

void registerEditorTypes() {
    static StreamRegistration editor = viewRegistration<Editor>(TypeId::Editor);
    static StreamRegistration memo = viewRegistration<Memo>(TypeId::Memo);
    static StreamRegistration fileEditor = viewRegistration<FileEditor>(TypeId::FileEditor);
    static StreamRegistration indicator = viewRegistration<PositionIndicator>(TypeId::PositionIndicator);
    static StreamRegistration editWindow = viewRegistration<EditWindow>(TypeId::EditWindow);
    registerType(editor);
    registerType(memo);
    registerType(fileEditor);
    registerType(indicator);
    registerType(editWindow);
}

}  // namespace ks
