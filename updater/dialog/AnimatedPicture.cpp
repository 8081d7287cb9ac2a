/*
 * Shows an animation file in a GTK image; a failed load returns false and changes nothing.
 */
#include "updater/dialog/AnimatedPicture.h"

namespace tessaly::updater {

AnimatedPicture::AnimatedPicture() : Widget(gtk_image_new()) {}

bool AnimatedPicture::load(const std::string& path) {
    GdkPixbufAnimation* animation = gdk_pixbuf_animation_new_from_file(path.c_str(), nullptr);
    if (!animation) return false;
    gtk_image_set_from_animation(GTK_IMAGE(gtk()), animation);
    // The image keeps its own reference, so this one is given back.
    g_object_unref(animation);
    loaded_ = true;
    return true;
}

}  // namespace tessaly::updater
