#pragma once

namespace juce
{
class OpenGLShaderProgram;
}

// Uniform uploads of the performance page's programs, each looked up by name at the call;
// a uniform the program does not declare (or the driver dropped) is skipped. GL thread, with
// the program in use.
namespace orlune::performance::gl
{
// The location of a uniform, or of an array's first element; -1 when the program has none.
int uniformLocation (juce::OpenGLShaderProgram&, const char* name);

void setUniform (juce::OpenGLShaderProgram&, const char* name, float value);
void setUniform (juce::OpenGLShaderProgram&, const char* name, float x, float y);
void setUniform (juce::OpenGLShaderProgram&, const char* name, float x, float y, float z, float w);
void setUniformInt (juce::OpenGLShaderProgram&, const char* name, int value);
void setUniformArray1 (juce::OpenGLShaderProgram&, const char* name, const float* values, int count);
void setUniformArray4 (juce::OpenGLShaderProgram&, const char* name, const float* values, int count);
void setUniformMatrix4 (juce::OpenGLShaderProgram&, const char* name, const float* columnMajor);
} // namespace orlune::performance::gl
