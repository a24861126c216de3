/*
 * Pairs each of the five editor view types with its stream type id. registerTypes can then make
 * them known to streams for loading and storing.
 */
#include "editor/registration.h"

#include "editor/edit_window.h"
#include "editor/editor.h"
#include "editor/file_editor.h"
#include "editor/memo.h"
#include "editor/position_indicator.h"
#include "foundation/type_ids.h"
#include "views/registration.h"

namespace ks {

namespace {

StreamRegistration editorTypes[] = {
    viewRegistration<Editor>(TypeId::Editor),         viewRegistration<Memo>(TypeId::Memo),
    viewRegistration<FileEditor>(TypeId::FileEditor), viewRegistration<PositionIndicator>(TypeId::PositionIndicator),
    viewRegistration<EditWindow>(TypeId::EditWindow),
};

}  // namespace

void registerEditorTypes() { registerTypes(editorTypes); }

}  // namespace ks
