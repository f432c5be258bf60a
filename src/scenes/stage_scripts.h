// The story of each stage while business days run: the stage's music, the fixed scripts of each
// stage (events on given days and clock values, support offers at the prices the story sets), the
// timed rows of the stage-event table, and the periodic shop checks that run them every 61st frame.
//
// Nothing here keeps state of its own: every condition reads the story flags, the done marks, the
// offers and the turn state of the player record, so a loaded game resumes its stage story where
// the save left it.
#pragma once

namespace qel {

struct World;

// What one run of the stage scripts did.
struct StageScriptOutcome {
  bool started = false;  // some event was started
  bool stopped = false;  // the rest of the checks is skipped for this run
};

// The music track of the current stage; 0 when the stage keeps what is playing.
int StageMusicTrack(const World& world);
// When story flag 147 asks for it: clears the flag and plays the stage's music from the start.
void RunStageMusic(World& world);
// One frame of the periodic shop checks: a countdown that runs the checks on every 61st call.
void RunPeriodicShopChecks(World& world);
// The checks themselves: history, tips, the stage scripts, the stage-event table and, when
// nothing started an event, the travelling merchant.
void RunShopChecksNow(World& world);
// Marks the tips that are never shown and shows the ones whose moment has come.
void RunTipBookkeeping(World& world);
// The fixed scripts of the current stage, then those of every stage.
StageScriptOutcome RunStageScripts(World& world);
// The timed rows of the stage-event table (clock 40 or less, every sixth call); true when a row
// started its event.
bool RunStageEventTable(World& world);

}  // namespace qel
