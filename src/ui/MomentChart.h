#pragma once
// The moment-over-speed chart on Form1->Image1, drawn over what is already there.

// Grid (when the colour cycle stands at its start), the curve from 20 to
// 120 km/h in the next colour, and black crosses at the two user speeds;
// the image's description then tells a screen reader what it shows.
void DrawMomentChart(double area, double span);
