/*
 * Provides one shared link object, created on the first call.
 */
#include "instruments/base/PanelLink.h"

TPropertyPanelLink& PropertyPanelLink() {
    static TPropertyPanelLink link;
    return link;
}
