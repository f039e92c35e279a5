#pragma once

#include "core/Color.h"
#include "instruments/base/ElementHost.h"

#include <initializer_list>

class TQDElement;
class TTerminal;
class TInterpreter;

// The interpreter that evaluates every instrument's formula over the program's channel table
// (null before there is one). Shared, so only use it under the decoder lock.
TInterpreter* ElementInterpreter();
double EvaluateElement(const TQDElement& element);

// Compiles one element's input text for its input kind and registers it with its channels.
// The caller holds the decoder lock.
void CompileElement(TTerminal& terminal, TQDElement& element);

// Recompiles every instrument on every sheet and rebuilds the channels' lists and DisplayList.
// Takes the decoder lock, so no decode overlaps it.
void RebuildDependencies(TTerminal& terminal, const std::vector<TElementHost*>& sheets);

// The compile-state display on the instruments' frames.
struct TCompileStateConditions {
    bool CheckBoxChecked = true;
    bool Connected = false;
    bool EditModeActive = false;
};
bool CompileStateMarked();
void MarkAllCompileStates(const std::vector<TElementHost*>& sheets,
                          const TCompileStateConditions& conditions);
void UnmarkAllCompileStates(const std::vector<TElementHost*>& sheets);
// The compile-state colour of an instrument that uses these formulas: grey when all are empty,
// green when each compiled or is empty, red otherwise.
TColor CompileStateColor(std::initializer_list<const TQDElement*> formulas);
