/*
 * Hands an instrument's latest result from the threads that set it to the one that shows it, with
 * one mutex over value, kind and Changed flag.
 */
#include "ElementCore.h"

void TElementCore::SetValue(double value) {
    std::lock_guard lock(HandOverLock);
    Result.Value = value;
    Result.IsNumeric = true;
    Result.Changed = true;
}

void TElementCore::SetStringValue(const std::string& value) {
    std::lock_guard lock(HandOverLock);
    // Value keeps the last number, so IsNumeric has to tell which of the two is current. A result
    // not yet taken is overwritten.
    Result.StrValue = value;
    Result.IsNumeric = false;
    Result.Changed = true;
}

void TElementCore::UpdateDisplay() {
    std::lock_guard lock(HandOverLock);
    Result.Changed = false;
}

double TElementCore::Value() const {
    std::lock_guard lock(HandOverLock);
    return Result.Value;
}

std::string TElementCore::StrValue() const {
    std::lock_guard lock(HandOverLock);
    return Result.StrValue;
}

bool TElementCore::IsNumeric() const {
    std::lock_guard lock(HandOverLock);
    return Result.IsNumeric;
}

bool TElementCore::Changed() const {
    std::lock_guard lock(HandOverLock);
    return Result.Changed;
}

THandOver TElementCore::TakeHandOver() {
    std::lock_guard lock(HandOverLock);
    THandOver copy = Result;
    Result.Changed = false;
    return copy;
}
