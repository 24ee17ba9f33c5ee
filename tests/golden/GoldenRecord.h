#pragma once
// One calculation as a block of text: the 80-bit images of the entries as
// read and of every moment, the twelve label texts, the failure, and what the
// chart drew. Computed on x86 with the x87 type once, it is the reference
// every other processor and the software type are held to.

#include <array>
#include <string>
#include <vector>

using EntryTexts = std::array<std::string, 4>;  // area, span, km/h, mph

// Needs the application object; makes a fresh window for the calculation.
std::string RecordCalculation(const EntryTexts& entries);

// The entries of the results file: the edge rows of the tests and random ones.
std::vector<EntryTexts> GoldenEntries();

// "E<tab>area<tab>span<tab>km/h<tab>mph", the first line of each block.
std::string EntryLine(const EntryTexts& entries);
