// The grid layer and the program's own controls; the adaptors that fill and read widgets.
