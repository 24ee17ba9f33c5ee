"""Where the window's controls are, in logical pixels at 96 dpi, as the form
definition places them: shared by the test helpers that click into the window
or look at its screenshots."""

WINDOW = (681, 349)  # client width, height
CHART = (264, 51, 400, 240)  # left, top, width, height
ENTRIES = [(121, 56, 57, 21), (121, 91, 57, 21), (75, 241, 25, 21), (75, 273, 25, 21)]
# Result label rows of the kpm column (left 121, 40 wide) with the Nm column at 167.
RESULT_ROWS = [160, 179, 198, 217, 244, 276]
RESULT_LEFT, RESULT_WIDTH, NEXT_COLUMN = 121, 40, 167
