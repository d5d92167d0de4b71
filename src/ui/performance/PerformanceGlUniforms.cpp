/*
 * Sends values to a shader program's uniforms by name. Each setter asks uniformLocation for the
 * place and issues one glUniform call when the result is 0 or more; nothing is cached, so every
 * upload costs a lookup. The lookup uses the program passed in, while glUniform writes to the
 * program in use, so the two must be the same.
 */
#include "ui/performance/PerformanceGlUniforms.h"

#include <juce_opengl/juce_opengl.h>

namespace orlune::performance::gl
{
using namespace juce::gl;

int uniformLocation (juce::OpenGLShaderProgram& program, const char* name)
{
    const auto id = program.getProgramID();
    auto location = glGetUniformLocation (id, name);
    // When the plain name finds nothing, the second try asks for its first element, such as
    // lights[0] for lights. The temporary String lives until the call returns, which keeps the
    // toRawUTF8 pointer valid.
    if (location < 0)
        location = glGetUniformLocation (id, (juce::String (name) + "[0]").toRawUTF8());
    return location;
}

void setUniform (juce::OpenGLShaderProgram& program, const char* name, float value)
{
    if (const auto location = uniformLocation (program, name); location >= 0)
        glUniform1f (location, value);
}

void setUniform (juce::OpenGLShaderProgram& program, const char* name, float x, float y)
{
    if (const auto location = uniformLocation (program, name); location >= 0)
        glUniform2f (location, x, y);
}

void setUniform (juce::OpenGLShaderProgram& program, const char* name, float x, float y, float z, float w)
{
    if (const auto location = uniformLocation (program, name); location >= 0)
        glUniform4f (location, x, y, z, w);
}

void setUniformInt (juce::OpenGLShaderProgram& program, const char* name, int value)
{
    if (const auto location = uniformLocation (program, name); location >= 0)
        glUniform1i (location, value);
}

void setUniformArray1 (juce::OpenGLShaderProgram& program, const char* name, const float* values, int count)
{
    if (const auto location = uniformLocation (program, name); location >= 0)
        glUniform1fv (location, count, values);
}

// count is in vec4 elements, not floats: a count of 3 reads 12 floats from values.
void setUniformArray4 (juce::OpenGLShaderProgram& program, const char* name, const float* values, int count)
{
    if (const auto location = uniformLocation (program, name); location >= 0)
        glUniform4fv (location, count, values);
}

void setUniformMatrix4 (juce::OpenGLShaderProgram& program, const char* name, const float* columnMajor)
{
    if (const auto location = uniformLocation (program, name); location >= 0)
        glUniformMatrix4fv (location, 1, GL_FALSE, columnMajor);
}
} // namespace orlune::performance::gl
