#pragma once
// The one process-wide time step that skeleton nodes advance by each frame
// (times their own time scale) instead of the frame's duration. The game
// clock sets it on every battle tick, so skeletons follow slow motion and
// stand still with the battle. 0 at process start; safe from any thread.

namespace engine {

float getSkeletonTimeStep();
void setSkeletonTimeStep(float seconds);

}  // namespace engine
