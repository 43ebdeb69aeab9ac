#pragma once
// Priorities of the engine's own helper threads.

namespace engine {

/// Puts the calling thread at the lowest scheduling priority, for work that must never take time from
/// the game thread (decoding ahead, writing journals): such a thread runs when the game thread leaves a
/// core, so on a single core the frame is never late because of it. Does nothing where unsupported.
void LowerThisThreadPriority();

}  // namespace engine
