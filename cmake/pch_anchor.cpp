// Compiles nothing: the object library around it only owns a precompiled header.
