// Gaussian blur of the sprite's texture along one axis, for the blurred
// pause and result backgrounds, which draw it twice (across, then down) on
// a picture a quarter of the screen's width and height. "resolution" is the
// texture size in pixels and "direction" the axis ((1, 0) across, (0, 1)
// down; unset: across). "blurRadius" (texels, where the kernel ends: about
// 2.25 standard deviations) and "sampleNum" (taps on each side of the
// centre) fall back to their defaults while unset (0).
precision mediump float;

varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

uniform vec2 resolution;
uniform vec2 direction;
uniform float blurRadius;
uniform float sampleNum;

const int MAX_SAMPLES = 8;          // per side; loops need a constant bound
const float DEFAULT_RADIUS = 4.0;
const float DEFAULT_SAMPLES = 4.0;

void main() {
    float radius = blurRadius > 0.0 ? blurRadius : DEFAULT_RADIUS;
    float samples = sampleNum > 0.0 ? min(floor(sampleNum), float(MAX_SAMPLES)) : DEFAULT_SAMPLES;
    vec2 axis = dot(direction, direction) > 0.0 ? normalize(direction) : vec2(1.0, 0.0);
    vec2 stepSize = axis / max(resolution, vec2(1.0)) * (radius / samples);
    float spread = samples / 2.25;  // the standard deviation, in taps

    vec4 sum = texture2D(u_texture, v_texCoord);
    float total = 1.0;
    for (int i = 1; i <= MAX_SAMPLES; ++i) {
        float k = float(i);
        if (k > samples) break;
        float weight = exp(-0.5 * k * k / (spread * spread));
        sum += weight * (texture2D(u_texture, v_texCoord + stepSize * k) + texture2D(u_texture, v_texCoord - stepSize * k));
        total += 2.0 * weight;
    }
    gl_FragColor = v_color * (sum / total);
}
