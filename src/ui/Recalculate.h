#pragma once
// The calculation that Enter starts: twelve result labels, then the chart.

void Recalculate();
