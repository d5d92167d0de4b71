/*
 * Uploads the helix mesh to GL, sets the uniforms of its shader programs, issues the rung and
 * backbone draws, and projects the semantic rungs to screen space for picking. A rebuild goes
 * through setQualityAndRebuild, which builds and validates on the CPU and then uploads. The draw
 * calls take their index counts from the CPU mesh, so a mesh replaced through buildGeometry must
 * be uploaded before the next draw. computeCameraMatrices serves both the uniforms and the pick
 * frame, which keeps picking lined up with the image for the same uniforms and viewport. Upload,
 * draw and shutdown need the GL context to be current.
 */
#include "ui/performance/R52GenomeCorrectRendererGL.h"

#include "ui/foundation/drawing/UnitClamp.h"
#include "ui/performance/PerformanceGlUniforms.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>

namespace orlune::performance
{
using namespace juce::gl;

namespace
{
using Matrix = std::array<float, 16>;
// Factor from degrees to radians: 18 * degrees is about 0.314.
constexpr float degrees = 3.14159265359f / 180.0f;

// Column-major product a * b, so b acts on a point first. multiply (translation (...), scaling
// (s)) scales a point and then moves it; swapping the arguments would scale the offset as well.
Matrix multiply (const Matrix& a, const Matrix& b) noexcept
{
    Matrix m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[(size_t)(k * 4 + r)] * b[(size_t)(c * 4 + k)];
            m[(size_t)(c * 4 + r)] = sum;
        }
    return m;
}

Matrix identity() noexcept
{
    Matrix m{};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

// The offset sits in the fourth column (elements 12 to 14), where transform picks it up with an
// implied w of 1.
Matrix translation (float x, float y, float z) noexcept
{
    auto m = identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// Element 15 stays 1, so w is untouched and the scale is not cancelled by a later perspective
// divide.
Matrix scaling (float s) noexcept
{
    auto m = identity();
    m[0] = m[5] = m[10] = s;
    return m;
}

// Right-handed rotations about x, y and z; element (row, column) sits at [column * 4 + row].
Matrix rotationX (float a) noexcept
{
    auto m = identity();
    m[5] = std::cos (a);
    m[6] = std::sin (a);
    m[9] = -std::sin (a);
    m[10] = std::cos (a);
    return m;
}

Matrix rotationY (float a) noexcept
{
    auto m = identity();
    m[0] = std::cos (a);
    m[2] = -std::sin (a);
    m[8] = std::sin (a);
    m[10] = std::cos (a);
    return m;
}

Matrix rotationZ (float a) noexcept
{
    auto m = identity();
    m[0] = std::cos (a);
    m[1] = std::sin (a);
    m[4] = -std::sin (a);
    m[5] = std::cos (a);
    return m;
}

// Applies m to p with w = 1 and returns x, y, z, w before any perspective divide. Callers that
// divide must check element 3 first, as makePickFrame does.
std::array<float, 4> transform (const Matrix& m, r52_detail::Vec3 p) noexcept
{
    std::array<float, 4> out{};
    for (int r = 0; r < 4; ++r)
        out[(size_t)r] = m[(size_t)r] * p.x + m[(size_t)(4 + r)] * p.y + m[(size_t)(8 + r)] * p.z + m[(size_t)(12 + r)];
    return out;
}

using orlune::ui::clamp01;

// Setting the id to 0 makes a second call harmless and tells uploadGeometry to generate a fresh
// name.
void deleteBuffer (unsigned int& id)
{
    if (id != 0)
        glDeleteBuffers (1, &id);
    id = 0;
}

void deleteVertexArray (unsigned int& id)
{
    if (id != 0)
        glDeleteVertexArrays (1, &id);
    id = 0;
}

// Accepts an empty pointer, which lets shutdown run again after the programs are gone.
void releaseProgram (std::unique_ptr<juce::OpenGLShaderProgram>& program)
{
    if (program != nullptr)
        program->release();
    program.reset();
}
} // namespace

// Turns the camera distance into three 0..1 ramps (near, inspection, far) and blends the shader
// cues from them. With distance 3.15, space 0 and texture 0 the ramps are all 0, giving genomeLod
// 0.36, detailAmount 0.34 and macroSurfaceScale 1.
R52DistanceCues R52DistanceCues::from (float distance, float space, float texture) noexcept
{
    R52DistanceCues c{};
    // Uses the same 0.1 * space push-back as computeCameraMatrices, but with a floor of 0.05 that
    // the camera itself does not apply.
    c.cameraDistance = std::max (0.05f, distance + 0.1f * space);
    // Rises from 0 at distance 2.8 to 1 at 1.25.
    c.near = std::clamp ((2.8f - c.cameraDistance) / 1.55f, 0.0f, 1.0f);
    // Starts inside the near range: 0 at distance 1.48, 1 at 0.66.
    c.inspection = std::clamp ((1.48f - c.cameraDistance) / 0.82f, 0.0f, 1.0f);
    // Rises from 0 at distance 3.75 to 1 at 5.15, so it cannot overlap with near, which has ended
    // by 2.8.
    c.far = std::clamp ((c.cameraDistance - 3.75f) / 1.4f, 0.0f, 1.0f);
    // The clamp matters at close range: with near and inspection both 1 the sum is 1.16 and is cut
    // to 1. At full far it falls to 0.18.
    c.genomeLod = std::clamp (0.36f + 0.46f * c.near + 0.34f * c.inspection - 0.18f * c.far, 0.0f, 1.0f);
    c.detailAmount = std::clamp (0.34f + 0.34f * texture + 0.36f * c.near + 0.36f * c.inspection, 0.0f, 1.0f);
    // Needs no clamp because both ramps are bounded; the range is 1 to 4.45.
    c.macroSurfaceScale = 1.0f + 1.35f * c.near + 2.1f * c.inspection;
    return c;
}

//==============================================================================
std::unique_ptr<juce::OpenGLShaderProgram> r52_detail::compileProgram (juce::OpenGLContext& context,
                                                                       const char* vertexSource,
                                                                       const char* fragmentSource, const char* label,
                                                                       juce::String& error)
{
    // The stages run in order and the first failure stops the chain, so the error names exactly
    // one stage. On success the error string is left as the caller passed it.
    auto program = std::make_unique<juce::OpenGLShaderProgram> (context);
    if (! program->addVertexShader (vertexSource))
        error = juce::String (label) + " vertex: " + program->getLastError();
    else if (! program->addFragmentShader (fragmentSource))
        error = juce::String (label) + " fragment: " + program->getLastError();
    else if (! program->link())
        error = juce::String (label) + " link: " + program->getLastError();
    else
        return program;
    // The log has already been copied into the error text, so the half-built program can be freed
    // before null is returned.
    program->release();
    return {};
}

R52GenomeCorrectRendererGL::R52GenomeCorrectRendererGL() = default;

R52GenomeCorrectRendererGL::~R52GenomeCorrectRendererGL()
{
    // After an explicit shutdown the ids are 0 and the programs null, so this repeat makes no GL
    // calls. Otherwise the context must be current here.
    shutdown();
}

// Guards the code that dereferences the program pointers: setQualityAndRebuild and uploadGeometry
// both stop when one is absent.
bool R52GenomeCorrectRendererGL::hasAllPrograms() const noexcept
{
    return backboneProgram && rungProgram && nodeProgram && backgroundProgram;
}

// Out-of-range levels take the nearest end, so the initial level of -1 gives 1.0. The top value,
// 3.6, equals the upper clamp in settingsFor; a larger entry would be cut there.
float R52GenomeCorrectRendererGL::detailScaleForLevel (int level) noexcept
{
    constexpr float scales[] = {1.0f, 1.6f, 2.4f, 3.0f, 3.6f};
    return scales[std::clamp (level, 0, 4)];
}

// The new quality and seed are stored before the build. When validation fails they keep the
// requested values, while mesh, settings, detailScale and the GL buffers stay as they were.
bool R52GenomeCorrectRendererGL::setQualityAndRebuild (int newQuality, int newSeed, juce::String& error)
{
    if (! hasAllPrograms())
    {
        error = "R5.2 genome shader programs unavailable";
        // With a program absent the helix cannot be rebuilt, so the published pick frame is
        // withdrawn along with reporting the error.
        clearSemanticPickFrame();
        return false;
    }
    quality = std::clamp (newQuality, 0, 3);
    seed = newSeed;
    // The level starts at -1; the first rebuild settles it at 0, which is scale 1.0.
    if (detailLevel < 0)
        detailLevel = 0;
    const float candidate = detailScaleForLevel (detailLevel);
    if (! buildGeometry (quality, seed, candidate, error))
        return false;
    // Committed after the build passes, so detailScale describes the mesh actually held.
    detailScale = candidate;
    uploadGeometry();
    return true;
}

// Works on local candidates and replaces mesh, settings and validation together at the end. They
// must stay a matching set, because makePickFrame derives rung positions from mesh and settings
// combined. A failed result is not stored; its report goes into the error text.
bool R52GenomeCorrectRendererGL::buildGeometry (int buildQuality, int buildSeed, float scale, juce::String& error)
{
    auto candidateSettings = r52_detail::settingsFor (buildQuality, buildSeed, scale, semanticCount);
    // Runs before both the build and the validation, so the two see the same altered settings.
    if (adjustSettingsForTesting)
        adjustSettingsForTesting (candidateSettings);
    auto candidate = r52_detail::buildMesh (candidateSettings);
    auto result = r52_detail::validateTopology (candidate, candidateSettings);
    if (! result.pass)
    {
        error = "R5.2 genome topology validation failed: " + r52_detail::validationReport (result);
        return false;
    }
    mesh = std::move (candidate);
    settings = candidateSettings;
    validation = std::move (result);
    return true;
}

void R52GenomeCorrectRendererGL::uploadGeometry()
{
    // The programs are needed even for a plain upload, because the attribute locations are looked
    // up in them.
    if (! hasAllPrograms())
        return;
    // Names are generated once and reused by later uploads, where glBufferData replaces the old
    // contents.
    for (auto* vertexArray : {&backboneVertexArray, &rungVertexArray, &nodeVertexArray, &backgroundVertexArray})
        if (*vertexArray == 0)
            glGenVertexArrays (1, vertexArray);
    for (auto* buffer : {&backboneVertexBuffer, &backboneIndexBuffer, &rungVertexBuffer, &rungIndexBuffer,
                         &nodeInstanceBuffer})
        if (*buffer == 0)
            glGenBuffers (1, buffer);

    // The vertex array must be bound first: it records the element buffer binding and the
    // attribute pointers that follow. Each pointer also captures the buffer bound to
    // GL_ARRAY_BUFFER at that moment, so bindMeshAttributes comes after the vertex buffer bind.
    const auto uploadGroup = [this] (unsigned int vertexArray, unsigned int vertexBuffer, unsigned int indexBuffer,
                                     const std::vector<r52_detail::MeshVertex>& vertices,
                                     const std::vector<std::uint32_t>& indices, juce::OpenGLShaderProgram& program) {
        glBindVertexArray (vertexArray);
        glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr)(vertices.size() * sizeof (r52_detail::MeshVertex)), vertices.data(),
                      GL_STATIC_DRAW);
        glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData (GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(indices.size() * sizeof (std::uint32_t)), indices.data(),
                      GL_STATIC_DRAW);
        bindMeshAttributes (program);
    };
    uploadGroup (backboneVertexArray, backboneVertexBuffer, backboneIndexBuffer, mesh.backboneVertices,
                 mesh.backboneIndices, *backboneProgram);
    uploadGroup (rungVertexArray, rungVertexBuffer, rungIndexBuffer, mesh.rungVertices, mesh.rungIndices, *rungProgram);

    glBindVertexArray (nodeVertexArray);
    glBindBuffer (GL_ARRAY_BUFFER, nodeInstanceBuffer);
    glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr)(mesh.nodes.size() * sizeof (r52_detail::NodeInstance)), mesh.nodes.data(),
                  GL_STATIC_DRAW);
    // Each entry is name, component count, byte offset. The eight floats fill the 32-byte stride
    // (3 + 1 + 1 + 1 + 1 + 1 = 8) and must follow the order in which buildMesh fills a
    // NodeInstance.
    const std::pair<const char*, std::pair<int, int>> nodeAttributes[] = {
        {"aPosition", {3, 0}}, {"aRadius", {1, 12}}, {"aS01", {1, 16}},
        {"aStrand", {1, 20}},  {"aBaseType", {1, 24}}, {"aSeed", {1, 28}}};
    // A location of -1 means the linked program has no such active attribute; it is skipped, since
    // casting -1 to GLuint would give an invalid index.
    for (const auto& [name, layout] : nodeAttributes)
        if (const auto location = glGetAttribLocation (nodeProgram->getProgramID(), name); location >= 0)
        {
            glEnableVertexAttribArray ((GLuint)location);
            glVertexAttribPointer ((GLuint)location, layout.first, GL_FLOAT, GL_FALSE, 32,
                                   reinterpret_cast<const void*> ((size_t)layout.second));
        }
    // Unbinding keeps a later element buffer bind from changing the node vertex array.
    glBindVertexArray (0);
}

// Writes into whichever vertex array and array buffer are bound, so the caller must bind both
// first, as uploadGroup does.
void R52GenomeCorrectRendererGL::bindMeshAttributes (juce::OpenGLShaderProgram& program)
{
    // Component counts and byte offsets of a MeshVertex: 3 + 3 + 3 + 2 + 1 + 1 + 1 + 1 = 15
    // floats, a 60-byte stride. A change to that struct's layout must be repeated here and in the
    // stride below.
    const std::pair<const char*, std::pair<int, int>> attributes[] = {
        {"aPosition", {3, 0}}, {"aNormal", {3, 12}}, {"aTangent", {3, 24}},  {"aUv", {2, 36}},
        {"aS01", {1, 44}},     {"aStrand", {1, 48}}, {"aBaseType", {1, 52}}, {"aMaterialRole", {1, 56}}};
    if (program.getProgramID() == 0)
        return;
    for (const auto& [name, layout] : attributes)
        if (const auto location = glGetAttribLocation (program.getProgramID(), name); location >= 0)
        {
            glEnableVertexAttribArray ((GLuint)location);
            glVertexAttribPointer ((GLuint)location, layout.first, GL_FLOAT, GL_FALSE, 60,
                                   reinterpret_cast<const void*> ((size_t)layout.second));
        }
}

int R52GenomeCorrectRendererGL::semanticArrays (std::array<std::array<float, 4>, maxSemanticRungs>& rungData,
                                                std::array<float, maxSemanticRungs>& controlTypes) const
{
    // Clearing comes before the early return because drawRungPass uploads the full arrays whatever
    // the count; unused slots then read as zero.
    for (auto& entry : rungData)
        entry = {};
    controlTypes.fill (0.0f);
    if (! semanticActive)
        return 0;
    // Entries past the 64 slots are dropped: 70 entries give a count of 64.
    const int count = std::min (maxSemanticRungs, (int)windowEntries.size());
    for (int i = 0; i < count; ++i)
    {
        const auto& e = windowEntries[(size_t)i];
        rungData[(size_t)i] = {clamp01 (e.r), clamp01 (e.g), clamp01 (e.b), clamp01 (e.value01)};
        // The kind is limited to 0..3 and stored as a float to suit the float array uniform.
        controlTypes[(size_t)i] = (float)std::clamp (e.controlKind, 0, 3);
    }
    return count;
}

void R52GenomeCorrectRendererGL::drawRungPass (const R52GenomeUniforms& u, int materialPass)
{
    auto& p = *rungProgram;
    // Uniform calls act on the program in use, so this must come before applyCommonUniforms and
    // the setters below.
    p.use();
    applyCommonUniforms (p, u);
    // Left uninitialised here; semanticArrays writes each slot before the upload, even when it
    // returns 0.
    std::array<std::array<float, 4>, maxSemanticRungs> rungData;
    std::array<float, maxSemanticRungs> controlTypes;
    const int count = semanticArrays (rungData, controlTypes);
    gl::setUniformInt (p, "uSemanticCount", count);
    gl::setUniformArray4 (p, "uSemanticRungData", rungData[0].data(), maxSemanticRungs);
    gl::setUniformArray1 (p, "uSemanticControlType", controlTypes.data(), maxSemanticRungs);
    gl::setUniformInt (p, "uMaterialPass", materialPass);
    // Binding the vertex array also restores its element buffer, so the null pointer below means
    // offset 0 in that buffer. The count must match what uploadGeometry last sent.
    glBindVertexArray (rungVertexArray);
    glDrawElements (GL_TRIANGLES, (GLsizei)mesh.rungIndices.size(), GL_UNSIGNED_INT, nullptr);
}

void R52GenomeCorrectRendererGL::drawBackbonePass (const R52GenomeUniforms& u, bool, int materialPass)
{
    auto& p = *backboneProgram;
    p.use();
    applyCommonUniforms (p, u);
    gl::setUniformInt (p, "uFrontSide", 0);
    gl::setUniformInt (p, "uMaterialPass", materialPass);
    glBindVertexArray (backboneVertexArray);
    // One call draws both strands and their filaments, because buildMesh passes the same backbone
    // arrays to the code for each.
    glDrawElements (GL_TRIANGLES, (GLsizei)mesh.backboneIndices.size(), GL_UNSIGNED_INT, nullptr);
}

// Expects p to be in use already. The camera and cues are worked out again on each call, so passes
// given the same uniforms and viewport get identical matrices.
void R52GenomeCorrectRendererGL::applyCommonUniforms (juce::OpenGLShaderProgram& p, const R52GenomeUniforms& u)
{
    const auto camera = computeCameraMatrices (u);
    gl::setUniformMatrix4 (p, "uModelView", camera.modelView.data());
    gl::setUniformMatrix4 (p, "uModelViewProj", camera.modelViewProjection.data());
    const std::pair<const char*, float> floats[] = {
        {"uTime", u.time},         {"uMorph", u.morph},           {"uEnergy", u.energy},
        {"uTexture", u.texture},   {"uSpace", u.space},           {"uPulse", u.pulse},
        {"uChaos", u.chaos},       {"uShimmer", u.shimmer},       {"uGlintEnergy", u.glintEnergy},
        {"uNoteAttack", u.noteAttack}, {"uActivityEnvelope", u.activityEnvelope}, {"uExposure", u.exposure},
        {"uFocusS01", u.focusS01}, {"uSelectedS01", u.selectedS01}};
    for (const auto& [name, value] : floats)
        gl::setUniform (p, name, value);
    // The run count is limited to the 24 entries uploaded below, so a count of 30 reaches the
    // shader as 24.
    const std::pair<const char*, int> ints[] = {
        {"uRegionMassColorEnabled", u.regionMassColorEnabled},
        {"uRegionRunCount", std::clamp (u.regionRunCount, 0, maxRegionRuns)},
        {"uSemanticFocusSlot", u.semanticFocusSlot},
        {"uSemanticSelectedSlot", u.semanticSelectedSlot},
        {"uDebugMode", u.debugMode},
        {"uSharpSpecular", u.sharpSpecular}};
    for (const auto& [name, value] : ints)
        gl::setUniformInt (p, name, value);
    // The nested arrays are contiguous, so a pointer to the first element covers 24 groups of four
    // floats.
    gl::setUniformArray4 (p, "uRegionRunData", u.regionRunData[0].data(), maxRegionRuns);
    gl::setUniformArray4 (p, "uRegionRunColor", u.regionRunColor[0].data(), maxRegionRuns);

    const auto cues = R52DistanceCues::from (u.distance, u.space, u.texture);
    gl::setUniform (p, "uCameraDistance", cues.cameraDistance);
    gl::setUniform (p, "uGenomeLod", cues.genomeLod);
    gl::setUniform (p, "uDetailAmount", cues.detailAmount);
    gl::setUniform (p, "uInspectionAmount", cues.inspection);
    gl::setUniform (p, "uMacroSurfaceScale", cues.macroSurfaceScale);
}

// Read the model-view product from right to left: shift the pivot towards the origin, scale, pitch
// about x, yaw about y, roll about z, then push back by D and apply the view offset. Changing that
// order changes what the angles turn around.
CameraMatrices R52GenomeCorrectRendererGL::computeCameraMatrices (const R52GenomeUniforms& u) const
{
    const float s = 1.05f + 0.05f * u.space;
    // A slow yaw drift of at most 0.05 radians at space 0 and 0.075 at space 1. One cycle takes 2
    // pi / 0.055, about 114 units of time.
    const float sway = u.swayDisabled == 0 ? (0.05f + 0.025f * u.space) * std::sin (0.055f * u.time) : 0.0f;
    const float yaw = u.yawDegrees * degrees + sway + u.orbitYawRadians;
    const float pitch = u.pitchDegrees * degrees;
    const float roll = u.rollDegrees * degrees;
    // Blends the centre of rotation: 0 turns about the mesh origin, 1 about the pivot, 0.5 about
    // the point halfway between.
    const float w = std::clamp (u.pivotWeight, 0.0f, 1.0f);
    const float D = u.distance + 0.1f * u.space;

    CameraMatrices m;
    m.modelView = multiply (translation (u.viewOffsetX, u.viewOffsetY, -D),
                            multiply (rotationZ (roll),
                                      multiply (rotationY (yaw),
                                                multiply (rotationX (pitch),
                                                          multiply (scaling (s), translation (-w * u.pivotX, -w * u.pivotY,
                                                                                              -w * u.pivotZ))))));
    // A half-angle of 18 degrees gives a 36 degree vertical field of view and f of about 3.078.
    const float f = 1.0f / std::tan (18.0f * degrees);
    // A viewport without a positive size falls back to 1.6, and the floor of 0.001 keeps the
    // division by aspect finite.
    const float aspect = std::max (viewportWidth > 0 && viewportHeight > 0 ? (float)viewportWidth / (float)viewportHeight
                                                                           : 1.6f,
                                   0.001f);
    constexpr float nearPlane = 0.05f, farPlane = 16.0f;
    m.projection = {};
    m.projection[0] = f / aspect;
    m.projection[5] = f;
    // With elements 11 and 14 this maps view z of -0.05 to depth -1 and -16 to +1, the GL clip
    // range.
    m.projection[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    // Makes clip w equal to minus the view z, so w is positive for points ahead of the camera.
    m.projection[11] = -1.0f;
    m.projection[14] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    m.modelViewProjection = multiply (m.projection, m.modelView);
    return m;
}

// Projects the centre of each semantic rung with the drawing camera and pairs it with the window
// entry of the same slot. Poses that are invalid or cannot be divided are skipped, so a position
// in entries need not equal the slot; parameterId carries the identity.
std::shared_ptr<GenomePickFrame> R52GenomeCorrectRendererGL::makePickFrame (const R52GenomeUniforms& u)
{
    const auto camera = computeCameraMatrices (u);
    auto frame = std::make_shared<GenomePickFrame>();
    frame->version = GenomePickFrame::currentVersion;
    frame->snapshotIdentity = snapshotIdentity;
    // Advances even when the function ends up returning null, so published sequence numbers can
    // have gaps.
    frame->sequence = ++pickSequence;
    frame->viewportWidth = viewportWidth;
    frame->viewportHeight = viewportHeight;
    frame->modelView = camera.modelView;
    frame->projection = camera.projection;
    frame->modelViewProjection = camera.modelViewProjection;

    const int c = std::min ({semanticCount, (int)windowEntries.size(), maxSemanticRungs});
    frame->entries.reserve ((size_t)c);
    // Shares its centring function with buildMesh. With 53 rungs and 10 entries the window starts
    // at 26 - 5 = 21.
    const int start = r52_detail::semanticWindowStart (r52_detail::rungCount (settings), c);
    const float rR = settings.rungRadius;
    // Divides by w and maps -1..1 to pixels, flipping y so that 0 is the top edge. Callers must
    // have ruled out a w near zero.
    const auto toScreen = [this] (const std::array<float, 4>& clip) {
        return std::pair{(0.5f + 0.5f * clip[0] / clip[3]) * (float)viewportWidth,
                         (0.5f - 0.5f * clip[1] / clip[3]) * (float)viewportHeight};
    };
    for (int i = 0; i < c; ++i)
    {
        const auto pose = r52_detail::rungPoseForIndex (mesh, settings, start + i);
        if (! pose.valid)
            continue;
        const auto clip = transform (camera.modelViewProjection, pose.center);
        if (std::abs (clip[3]) <= 0.00001f)
            continue;
        const auto [x, y] = toScreen (clip);
        // Fallback in pixels for when the offset point below cannot be projected.
        float radius = 16.0f;
        // Projects a second point, 5.85 rung radii away across the rung; its pixel distance from
        // the centre becomes the screen radius. The 10 to 72 clamp keeps distant rungs large
        // enough to hit and close ones from covering the view.
        const auto side = transform (camera.modelViewProjection, pose.center + pose.u * (5.85f * rR));
        if (std::abs (side[3]) > 0.00001f)
        {
            const auto [sx, sy] = toScreen (side);
            radius = std::clamp (std::hypot (sx - x, sy - y), 10.0f, 72.0f);
        }
        GenomePickEntry entry;
        entry.parameterId = windowEntries[(size_t)i].id;
        entry.centre = {pose.center.x, pose.center.y, pose.center.z};
        entry.axis = {pose.axis.x, pose.axis.y, pose.axis.z};
        // This radius and the next are in mesh units, before the camera's scaling: with a rung
        // radius of 0.0065 they are about 0.027 and 0.038.
        entry.haloRadius = 4.15f * rR;
        entry.pickRadius = 5.85f * rR;
        entry.screenX = x;
        entry.screenY = y;
        entry.screenRadius = radius;
        // The camera looks along negative z, so negating gives a depth that is positive ahead and
        // grows with distance.
        entry.depth = -transform (camera.modelView, pose.center)[2];
        frame->entries.push_back (std::move (entry));
    }
    if (frame->entries.empty())
        return {};
    return frame;
}

// The swap is atomic, so a reader on another thread gets either the old frame or null. A reader
// that already holds the old frame keeps it alive through its own reference.
void R52GenomeCorrectRendererGL::clearSemanticPickFrame()
{
    auto previous = std::atomic_exchange (&publishedPickFrame, std::shared_ptr<GenomePickFrame>());
    previous.reset();
}

// Can be called repeatedly, since released ids and pointers are cleared. The CPU mesh and settings
// are kept, so once new programs exist uploadGeometry can create and fill the buffers again
// without a rebuild.
void R52GenomeCorrectRendererGL::shutdown()
{
    for (auto* program : {&backboneProgram, &rungProgram, &nodeProgram, &backgroundProgram})
        releaseProgram (*program);
    clearSemanticPickFrame();
    for (auto* buffer : {&backboneVertexBuffer, &backboneIndexBuffer, &rungVertexBuffer, &rungIndexBuffer,
                         &nodeInstanceBuffer})
        deleteBuffer (*buffer);
    for (auto* vertexArray : {&backboneVertexArray, &rungVertexArray, &nodeVertexArray, &backgroundVertexArray})
        deleteVertexArray (*vertexArray);
    context = nullptr;
}
} // namespace orlune::performance
