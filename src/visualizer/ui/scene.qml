// The visualizer's room: six surfaces, the fixtures with their beams and
// spot lights, and the show's objects. Everything is read from sceneBridge.
import QtQuick
import QtQuick3D
import QtQuick3D.AssetUtils
import VarnelVisualizer

Item {
    id: root
    readonly property real roomW: sceneBridge.roomWidth
    readonly property real roomH: sceneBridge.roomHeight
    readonly property real roomL: sceneBridge.roomLength
    readonly property real distance: Math.max(roomW, roomL, roomH) * 1.4

    // "f <number>" or "o <number>" for what lies under a point; "" for nothing.
    function pickAt(x, y) {
        if (!view.visible) return "";
        const hit = view.pick(x, y);
        if (!hit.objectHit) return "";
        const n = hit.objectHit.pickNumber;
        if (n === undefined || n === 0) return "";
        return hit.objectHit.pickKind + " " + n;
    }

    // Hidden for the view's first frame, which the window system waits for:
    // the room's shaders are made on the render thread after it.
    View3D {
        id: view
        anchors.fill: parent
        visible: sceneBridge.drawing
        camera: camera
        environment: SceneEnvironment {
            backgroundMode: SceneEnvironment.Color
            clearColor: "black"
        }

        Node {
            id: orbit
            position: Qt.vector3d(0, sceneBridge.virtualView ? 1.7 : roomH / 2, 0)
            eulerRotation: Qt.vector3d(-sceneBridge.viewRotation.x, sceneBridge.viewRotation.y,
                                       sceneBridge.viewRotation.z)
            PerspectiveCamera {
                id: camera
                position: Qt.vector3d(0, 0, sceneBridge.virtualView ? roomL * 0.45 : root.distance)
                clipNear: 0.1
                clipFar: root.distance * 4
                fieldOfView: 60
            }
        }

        // The light from above reaches the floor and the back wall only; the
        // ambient part lights every surface, so the side walls and the
        // ceiling are seen and the room shows where it ends.
        DirectionalLight {
            eulerRotation.x: -70
            brightness: 0.25
            ambientColor: Qt.rgba(0.3, 0.3, 0.3, 1.0)
        }

        component Surface: Model {
            property url picture
            source: "#Rectangle"
            materials: PrincipledMaterial {
                baseColor: picture.toString() === "" ? "#5a5a5a" : "white"
                baseColorMap: picture.toString() === "" ? null : tex
                roughness: 1
                metalness: 0
                Texture { id: tex; source: picture }
            }
        }
        // Each surface faces into the room, so from outside it is not drawn.
        Surface { picture: sceneBridge.walls[0]; position: Qt.vector3d(-roomW / 2, roomH / 2, 0); eulerRotation.y: 90; scale: Qt.vector3d(roomL / 100, roomH / 100, 1) }
        Surface { picture: sceneBridge.walls[1]; position: Qt.vector3d(roomW / 2, roomH / 2, 0); eulerRotation.y: -90; scale: Qt.vector3d(roomL / 100, roomH / 100, 1) }
        Surface { picture: sceneBridge.walls[2]; position: Qt.vector3d(0, roomH, 0); eulerRotation.x: 90; scale: Qt.vector3d(roomW / 100, roomL / 100, 1) }
        Surface { picture: sceneBridge.walls[3]; position: Qt.vector3d(0, 0, 0); eulerRotation.x: -90; scale: Qt.vector3d(roomW / 100, roomL / 100, 1) }
        Surface { picture: sceneBridge.walls[4]; position: Qt.vector3d(0, roomH / 2, roomL / 2); eulerRotation.y: 180; scale: Qt.vector3d(roomW / 100, roomH / 100, 1) }
        Surface { picture: sceneBridge.walls[5]; position: Qt.vector3d(0, roomH / 2, -roomL / 2); scale: Qt.vector3d(roomW / 100, roomH / 100, 1) }

        Repeater3D {
            model: sceneBridge.fixtures
            delegate: Node {
                id: fixtureNode
                property color beam: model.beamColour
                position: Qt.vector3d(model.posX, model.posY, model.posZ)
                eulerRotation: Qt.vector3d(model.rotX, model.rotY, model.rotZ)
                // The body: a can for pars and the like, a head on a base for yokes, a box for mirrors.
                Model {
                    property string pickKind: "f"
                    property int pickNumber: model.number
                    pickable: true
                    source: model.modelCode === 3 ? "#Cylinder" : (model.modelCode === 5 ? "#Cube" : "#Sphere")
                    scale: Qt.vector3d(0.006, 0.006, 0.006).times(model.bodyFactor * 2)
                    materials: PrincipledMaterial { baseColor: "#303030"; roughness: 0.6 }
                }
                Node {
                    eulerRotation.y: model.panDeg
                    Node {
                        eulerRotation.x: model.tiltDeg
                        readonly property real length: Math.max(model.posY, 1) * 1.25
                        readonly property real radius: Math.tan(model.beamAngle * Math.PI / 360) * length
                        Model {
                            visible: model.beamOn
                            scale: Qt.vector3d(parent.radius, parent.length, parent.radius)
                            geometry: ConeGeometry { segments: model.segments }
                            materials: PrincipledMaterial {
                                lighting: PrincipledMaterial.NoLighting
                                blendMode: PrincipledMaterial.Screen
                                cullMode: Material.NoCulling
                                baseColor: fixtureNode.beam
                                opacity: model.alpha * 0.7
                                baseColorMap: model.goboSource === "" ? null : gobo
                                Texture {
                                    id: gobo
                                    source: model.goboSource
                                    rotationUV: model.goboRotation
                                    pivotU: 0.5
                                    pivotV: 0.5
                                }
                            }
                        }
                        SpotLight {
                            visible: model.beamOn
                            eulerRotation.x: -90
                            color: fixtureNode.beam
                            brightness: model.alpha * 4
                            coneAngle: model.beamAngle / 2
                            innerConeAngle: model.beamAngle / 3
                            constantFade: 1
                            linearFade: 0
                            quadraticFade: 0.02
                            castsShadow: sceneBridge.shadows
                        }
                    }
                }
            }
        }

        Repeater3D {
            model: sceneBridge.objects
            delegate: Node {
                position: model.objectPosition
                eulerRotation: model.objectRotation
                scale: model.objectScale
                RuntimeLoader {
                    id: loader
                    source: model.objectSource
                    // Models come in any unit: the largest side is made 2 scene units.
                    readonly property vector3d extent: bounds.maximum.minus(bounds.minimum)
                    readonly property real largest: Math.max(extent.x, extent.y, extent.z)
                    scale: largest > 0 ? Qt.vector3d(2 / largest, 2 / largest, 2 / largest) : Qt.vector3d(1, 1, 1)
                }
                // A model that cannot be read shows as a box of its colour.
                Model {
                    property string pickKind: "o"
                    property int pickNumber: model.number
                    pickable: true
                    // Kept to be picked, but not seen, over a model that loaded.
                    opacity: loader.status === RuntimeLoader.Success ? 0 : 1
                    source: "#Cube"
                    scale: Qt.vector3d(0.02, 0.02, 0.02)
                    materials: PrincipledMaterial { baseColor: model.objectColour }
                }
            }
        }
    }
}
