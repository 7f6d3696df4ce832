/*
 * Collects quads in drawing order and groups neighbours that share texture and clip into batches.
 */
#include "eng/DrawList.h"

namespace eng {

void DrawList::clear() {
    quads_.clear();
    batches_.clear();
}

void DrawList::add(void* texture, const PixelRect* clip, const DrawQuad& quad) {
    bool clipped = clip != nullptr;
    // Only the last batch is tried, which keeps the drawing order: textures A, B, A give three
    // batches, not two.
    bool joins = !batches_.empty() && batches_.back().texture == texture && batches_.back().clipped == clipped &&
                 (!clipped || batches_.back().clip == *clip);
    if (!joins) {
        DrawBatch batch;
        batch.texture = texture;
        batch.clipped = clipped;
        if (clip) batch.clip = *clip;
        batch.first = quads_.size();
        batches_.push_back(batch);
    }
    quads_.push_back(quad);
    ++batches_.back().count;
}

}  // namespace eng
