/*
 * Small inline calls that bind a texture, set its sampling and free it; setLinearClampedFiltering
 * changes whatever texture is bound on the active unit, so bindTexture has to come first.
 */
#pragma once

#include <juce_opengl/juce_opengl.h>

// Texture bindings and lifetimes of the performance page's render engine. GL thread.
namespace orlune::performance::gl
{
inline void bindTexture (int unit, GLuint texture)
{
    using namespace juce::gl;
    glActiveTexture ((GLenum)((int)GL_TEXTURE0 + unit));
    glBindTexture (GL_TEXTURE_2D, texture);
}

inline void setLinearClampedFiltering()
{
    using namespace juce::gl;
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Takes the name by reference and zeroes it, so a repeated call finds 0 and deletes nothing.
inline void deleteTexture (GLuint& texture)
{
    using namespace juce::gl;
    if (texture != 0)
        glDeleteTextures (1, &texture);
    texture = 0;
}
} // namespace orlune::performance::gl
