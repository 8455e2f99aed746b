#include "DarkAppearance.h"

#include <gtk/gtk.h>

// GTK has no application-wide appearance object; asking the theme for its dark variant
// has the same effect, provided nothing has read the theme's colours yet.
void ForceDarkAppearance()
{
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, nullptr);
}
