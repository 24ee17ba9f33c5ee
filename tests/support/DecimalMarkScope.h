#pragma once
// Sets DecimalMark for the lifetime of a test and restores it afterwards.

#include "model/DecimalMark.h"

class DecimalMarkScope {
public:
    explicit DecimalMarkScope(char mark) : saved_(DecimalMark) { DecimalMark = mark; }
    ~DecimalMarkScope() { DecimalMark = saved_; }
    DecimalMarkScope(const DecimalMarkScope&) = delete;
    DecimalMarkScope& operator=(const DecimalMarkScope&) = delete;

private:
    char saved_;
};
