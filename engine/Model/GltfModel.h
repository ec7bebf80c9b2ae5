#pragma once
// GltfModel: one glTF 2.0 model (JSON or binary GLB, meshes optionally compressed
// with KHR_draco_mesh_compression) loaded into the render data model and turned
// into scene objects.
//
//   engine::GltfModel model;                             // fetches over HTTP(S)
//   auto load = model.LoadBinaryAsync(bytes, url, {}, [](float p) { ... }, ct);
//   if (!co_await load) Debug::LogError("{}", model.error());
//   model.InstantiateMainScene(root->transform(), [](engine::SceneObject& node, std::string_view extras) {
//     ... extras is the node's "extras" object exactly as written in the file ...
//   });
//   auto* player = root->GetComponentInChildren<engine::ClipPlayer>();   // when it has animations
//   model.Release();                                      // meshes, materials, textures
//
// Conversion: glTF is right-handed, the engine left-handed; X is negated on import
// (positions, normals, node poses, bind matrices, animation keys, morph deltas)
// and each triangle's winding reversed to match. Texture coordinates have their
// V flipped, because engine textures count rows from the bottom.
//
// Outside data: buffers and images named by URI are resolved against the base URL
// and fetched through the fetcher given at construction, for http and https only;
// "data:" URIs are read in place. file: URLs, other schemes, relative references
// that climb above the base URL's folder and references against a base URL that is
// not http(s) fail the load. Nothing is ever read from the file system.
//
// Failures: bad model data never throws and never crashes: the load (or the
// instantiation) returns false and error() says why. A file beyond its settings'
// GltfLimits (too many nodes, a hierarchy too deep, declared sizes its bytes do not
// hold) fails the same way, before the import allocates for what it declares; so does a
// Draco-compressed primitive whose stream declares more faces, points or attribute data
// than its accessors, the limits or the decoding budget allow, before the stream is
// decoded, and one that decodes to other counts than its accessors. An image that does not
// decode or cannot be fetched only loses its texture (logged as a warning). A
// cancelled token ends a load with OperationCanceledException, as every wait does.
//
// Meshes: one Mesh per glTF mesh with one sub-mesh per primitive (primitives that
// are not triangle lists, strips or fans are skipped with a log line); a node with
// a skin or morph targets gets a SkinnedModelRenderer, others a ModelRenderer.
// Materials use the shaders "Model/Lit" and "Model/Unlit" (KHR_materials_unlit),
// registered in the current frame loop on first use; see GltfShaders in
// engine/Render/BuiltinShaders.h. Each texture slot has a "<slot>_ST" vector (scale x,
// y, offset x, y) from KHR_texture_transform (its rotation is not supported). Cameras
// and lights are not imported.
//
// Animations: one AnimationClip per glTF animation (names made unique), whose
// curves name their targets by object path below the scene's root object; the
// root gets a ClipPlayer holding every clip, none playing yet.
//
// Lifetime: a load may be in flight while the model is destroyed (its result is
// then dropped); the meshes, materials and textures live until Release() or until
// their last user lets them go. Main thread only.

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/GltfImport.h"
#include "engine/Assets/ContentFetcher.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Data/Bytes.h"
#include "engine/Render/BuiltinShaders.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class GltfAnimationImport {
  None,    // animations are not read
  Legacy,  // AnimationClips played by a ClipPlayer on the scene's root object
};

// What one load may take. Models come from other users: every count and size the
// file declares is checked against these and against the bytes the file really has
// before anything is allocated for it, so that a small file cannot claim gigabytes.
struct GltfLimits {
  int nodes = 32768;
  // Parent-to-child steps from a root; deeper chains are refused.
  int depth = 512;
  int meshes = 8192;
  int primitives = 16384;            // in all meshes
  int morphTargets = 1024;           // per primitive
  int accessors = 65536;
  int bufferViews = 65536;
  int buffers = 256;
  int images = 1024;
  int textures = 8192;
  int materials = 8192;
  int samplers = 8192;
  int skins = 4096;
  int joints = 65536;                // in all skins
  int animations = 4096;
  int channels = 262144;             // animation channels and samplers, each in all animations
  int scenes = 1024;
  uint64_t accessorElements = uint64_t{1} << 24;
  // Bytes of all buffers together.
  uint64_t bufferBytes = uint64_t{1} << 30;
  // Vertex, index, key and morph data decoded from accessors and built into meshes.
  uint64_t decodedBytes = uint64_t{512} << 20;
  // Decoded pixels of all images together.
  uint64_t imagePixels = uint64_t{1} << 26;
};

struct GltfImportSettings {
  GltfAnimationImport animations = GltfAnimationImport::Legacy;
  // Textures get a mip chain.
  bool generateMipmaps = true;
  GltfLimits limits;
  // The file's checks and its parse run on a worker thread, so that a large or hostile
  // file (a peer's skin) costs no frame; the load then ends a frame later at least.
  bool parseOnWorker = false;
};

// Called for every instantiated node whose "extras" is a JSON object, with the
// extras' text exactly as the file writes it, after the whole scene's objects
// exist, parents before children.
using NodeExtrasHandler = std::function<void(SceneObject& node, std::string_view extrasJson)>;
using ProgressHandler = std::function<void(float progress)>;

class GltfModel {
 public:
  // fetcher: where external buffers and images come from; null for HTTP(S)
  // through HttpContentFetcher.
  explicit GltfModel(std::shared_ptr<IContentFetcher> fetcher = nullptr);
  ~GltfModel();
  GltfModel(const GltfModel&) = delete;
  GltfModel& operator=(const GltfModel&) = delete;

  /* LOADING: each replaces what an earlier load made (without releasing it) */
  Task<bool> LoadJsonAsync(std::string text, std::string baseUrl, GltfImportSettings settings,
                           ProgressHandler progress, CancellationToken ct);
  Task<bool> LoadBinaryAsync(Bytes bytes, std::string baseUrl, GltfImportSettings settings,
                             ProgressHandler progress, CancellationToken ct);
  bool isLoaded() const;
  // Why the last load or instantiation failed; empty after a success.
  const std::string& error() const;

  /* INSTANTIATION */
  // The default scene (else scene 0; else every node without a parent) under
  // parent. A scene with one root node gives that node's object as parent's new
  // child; a scene with several gives one grouping object (named after the scene,
  // else "Scene") holding them. Node names become object names. False (nothing
  // left under parent) before a successful load or when onExtras throws.
  bool InstantiateMainScene(Transform& parent, const NodeExtrasHandler& onExtras = {});
  // The object InstantiateMainScene made last; null before or once destroyed.
  SceneObject* lastSceneRoot() const;
  // The objects of the last instantiation by glTF node index (null for nodes outside
  // the main scene), for importers of extensions that name nodes.
  const std::vector<Ref<SceneObject>>& lastNodeObjects() const;

  /* WHAT THE IMPORT MADE */
  // Also readable as import().animationClips.
  const std::vector<std::shared_ptr<AnimationClip>>& animationClips() const;
  const GltfImport& import() const;
  // By glTF index; an entry is null where nothing could be made (a mesh with no
  // triangle primitive, an image that did not decode).
  const std::vector<std::shared_ptr<Mesh>>& meshes() const;
  const std::vector<std::shared_ptr<Material>>& materials() const;
  const std::vector<std::shared_ptr<Texture2D>>& textures() const;
  // Counts of the document's own lists, as the file states them.
  struct Counts {
    int scenes = 0, nodes = 0, meshes = 0, primitives = 0, materials = 0, textures = 0, images = 0,
        animations = 0, skins = 0;
  };
  Counts counts() const;

  // What the loaded model holds: the file's buffers and images, its meshes' data and its
  // textures' pixels (0 before a load).
  size_t byteSize() const;

  // Destroys the meshes, materials and textures the import made and forgets them
  // (instantiated objects stay; their renderers then hold destroyed assets).
  void Release();

  // Internal: the state a load in flight shares with the model.
  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine
