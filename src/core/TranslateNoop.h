#pragma once

// Marks a user-visible text of the Qt-free layers for Qt's translation tools. The text itself
// stays the German source; the layer that shows it translates it in the given context. Qt's
// own macro is used where Qt is present, so both spell the same.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) (text)
#endif
