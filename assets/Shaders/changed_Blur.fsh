// Box blur of the sprite's texture, for the blurred pause and result
// backgrounds. "resolution" is the texture size in pixels; "blurRadius"
// (pixels) and "sampleNum" (samples on each side of the centre, per axis)
// fall back to their defaults while unset (0).
precision mediump float;

varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

const int MAX_SAMPLES = 6;          // per side; loops need a constant bound
const float DEFAULT_RADIUS = 8.0;
const float DEFAULT_SAMPLES = 4.0;

void main() {
    float radius = blurRadius > 0.0 ? blurRadius : DEFAULT_RADIUS;
    float samples = sampleNum > 0.0 ? min(floor(sampleNum), float(MAX_SAMPLES)) : DEFAULT_SAMPLES;
    vec2 texel = 1.0 / max(resolution, vec2(1.0));
    vec2 stepSize = texel * (radius / samples);

    vec4 sum = vec4(0.0);
    float count = 0.0;
    for (int i = -MAX_SAMPLES; i <= MAX_SAMPLES; ++i) {
        if (abs(float(i)) > samples) continue;
        for (int j = -MAX_SAMPLES; j <= MAX_SAMPLES; ++j) {
            if (abs(float(j)) > samples) continue;
            sum += texture2D(u_texture, v_texCoord + vec2(float(i), float(j)) * stepSize);
            count += 1.0;
        }
    }
    gl_FragColor = v_color * (sum / count);
}
