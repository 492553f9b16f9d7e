"""The one failure of the measurement: a figure that could not be taken (a
window that did not show what it should, a program that ended otherwise than
asked). The run then ends with status 2."""


class MeasureError(RuntimeError):
    pass
