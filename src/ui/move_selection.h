// Moving a scene's selection: the cursor by items or by whole windows, between the lists of a page
// and between pages, with the list sounds and the pause of held directions after a list change.
#pragma once

namespace qel {

struct World;
struct SceneStateBlock;

// Sound argument of MoveSelection: -1 silent, 0 the cursor sounds (33 forward, 34 back), above 0
// that effect.
inline constexpr int kMoveSilent = -1;
inline constexpr int kMoveCursorSound = 0;

// Moves the selection of the scene whose state block is `block`: the cursor by `itemStep` items and
// `windowStep` windows, then `listStep` lists and `pageStep` pages (both wrap at their limits),
// and clamps the new list's cursor and row to its items.
void MoveSelection(World& world, SceneStateBlock& block, int itemStep, int windowStep, int listStep, int pageStep,
                   int sound);

}  // namespace qel
