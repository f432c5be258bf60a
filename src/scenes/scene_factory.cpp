/*
 * Maps a scene id to a new object of its scene class and falls back on MakeScene for every id not
 * listed. Some ids share a class: the stage-clear and stage-opening cards both get
 * SceenStageTitle, and save and load both get SceenSaveFileSelect.
 */
#include "scenes/scene_factory.h"

#include "app/placeholder_scenes.h"
#include "scenes/sceen_dialog_confirm.h"
#include "scenes/sceen_dialog_history.h"
#include "scenes/sceen_dialog_memo.h"
#include "scenes/sceen_dialog_option.h"
#include "scenes/sceen_dialog_report.h"
#include "scenes/sceen_dialog_selecter.h"
#include "scenes/sceen_main.h"
#include "scenes/sceen_menu_log.h"
#include "scenes/sceen_message.h"
#include "scenes/sceen_now_loading.h"
#include "scenes/sceen_save_file_select.h"
#include "scenes/sceen_staff_roll.h"
#include "scenes/sceen_stage_title.h"
#include "scenes/sceen_start.h"
#include "scenes/sceen_title.h"

namespace qel {

std::unique_ptr<SceenBase> MakeGameScene(int sceneId) {
  // Each call builds a fresh object, which the caller owns through the returned pointer.
  switch (sceneId) {
    // One case per scene of this folder.
    case scene::kMessage: return std::make_unique<SceenMessage>();
    case scene::kTitle: return std::make_unique<SceenTitle>();
    case scene::kStart: return std::make_unique<SceenStart>();
    case scene::kStageClear: return std::make_unique<SceenStageTitle>();
    // This is the same class as for kStageClear; IsStageClear compares the bound id to choose
    // which card to show.
    case scene::kStageOpening: return std::make_unique<SceenStageTitle>();
    case scene::kStaffRoll: return std::make_unique<SceenStaffRoll>();
    case scene::kNowLoading: return std::make_unique<SceenNowLoading>();
    case scene::kMenuLog: return std::make_unique<SceenMenuLog>();
    case scene::kConfirm: return std::make_unique<SceenDialogConfirm>();
    case scene::kSelecter: return std::make_unique<SceenDialogSelecter>();
    case scene::kMemo: return std::make_unique<SceenDialogMemo>();
    case scene::kHistory: return std::make_unique<SceenDialogHistory>();
    case scene::kReport: return std::make_unique<SceenDialogReportSyuusi>();
    case scene::kSave: return std::make_unique<SceenSaveFileSelect>();
    case scene::kLoad: return std::make_unique<SceenSaveFileSelect>();
    case scene::kOptions: return std::make_unique<sceenDialogOption>();
    case scene::kMain: return std::make_unique<SceenMain>();
    default:
      return MakeScene(sceneId);
  }
}

}  // namespace qel
