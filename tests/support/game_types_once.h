#pragma once
// Registers the game's component types with the process-wide registry, once
// per test program (registering twice would replace the entries).

namespace pondhop::test {

void RegisterGameTypesOnce();

}  // namespace pondhop::test
