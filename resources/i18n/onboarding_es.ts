<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>AI translation without limits</source>
      <translation>Traducción con IA sin límites</translation>
    </message>
    <message>
      <source>After launch, Velarix runs from the system tray on your panel. Click the icon for Settings, the Translation Window, and more. Without a tray, start Velarix again to open Settings.</source>
      <translation>Tras iniciarse, Velarix funciona desde la bandeja del sistema de tu panel. Haz clic en el icono para abrir los Ajustes, la Ventana de traducción y mucho más. Si no hay bandeja, vuelve a iniciar Velarix para abrir los Ajustes.</translation>
    </message>
    <message>
      <source>Back</source>
      <translation>Atrás</translation>
    </message>
    <message>
      <source>Edit</source>
      <translation>Edición</translation>
    </message>
    <message>
      <source>File</source>
      <translation>Archivo</translation>
    </message>
    <message>
      <source>Got It</source>
      <translation>Entendido</translation>
    </message>
    <message>
      <source>Grant Accessibility so Velarix can read selections and paste translations for you. One permission — every shortcut, every app.</source>
      <translation>Concede el permiso de Accesibilidad para que Velarix pueda leer tus selecciones y pegar las traducciones por ti. Un solo permiso: todos los atajos, todas las apps.</translation>
    </message>
    <message>
      <source>Highlight text, hit your hotkey, and watch it swap for a polished translation — right where you were typing.</source>
      <translation>Resalta el texto, pulsa tu atajo y míralo convertirse en una traducción pulida, justo donde estabas escribiendo.</translation>
    </message>
    <message>
      <source>Install Smart, Balanced, or Fast offline engines and keep translating on planes, trains, and anywhere the signal drops.</source>
      <translation>Instala los motores sin conexión Smart, Balanced o Fast y sigue traduciendo en aviones, trenes y dondequiera que se pierda la señal.</translation>
    </message>
    <message>
      <source>Look for the tray icon</source>
      <translation>Busca el icono en la bandeja del sistema</translation>
    </message>
    <message>
      <source>Next</source>
      <translation>Siguiente</translation>
    </message>
    <message>
      <source>Online AI that nails slang, long messages, and everyday writing — so you always sound natural, in any language.</source>
      <translation>IA en línea que domina la jerga, los mensajes largos y la escritura cotidiana, para que siempre suenes natural en cualquier idioma.</translation>
    </message>
    <message>
      <source>Paste or type into the Translation Window any time you need a classic translator — no selection required.</source>
      <translation>Pega o escribe en la Ventana de traducción siempre que necesites un traductor clásico, sin necesidad de seleccionar nada.</translation>
    </message>
    <message>
      <source>Prefer a second look? Open the floating result window to review, copy, and refine — without leaving your flow.</source>
      <translation>¿Prefieres echarle otro vistazo? Abre la ventana flotante de resultados para revisar, copiar y pulir sin perder el ritmo.</translation>
    </message>
    <message>
      <source>Replace selection in one keystroke</source>
      <translation>Reemplaza la selección con una sola tecla</translation>
    </message>
    <message>
      <source>See the translation before you commit</source>
      <translation>Revisa la traducción antes de usarla</translation>
    </message>
    <message>
      <source>Slide %d of %d</source>
      <translation>Diapositiva %d de %d</translation>
    </message>
    <message>
      <source>System tray</source>
      <translation>Bandeja del sistema</translation>
    </message>
    <message>
      <source>The quick brown fox…</source>
      <translation>El veloz murciélago hindú…</translation>
    </message>
    <message>
      <source>Translate anywhere — even offline</source>
      <translation>Traduce en cualquier lugar, incluso sin conexión</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>Traducción</translation>
    </message>
    <message>
      <source>Unlock the full power</source>
      <translation>Desbloquea todo el potencial</translation>
    </message>
    <message>
      <source>Velarix Settings → Accessibility</source>
      <translation>Ajustes de Velarix → Accesibilidad</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Te damos la bienvenida a Velarix</translation>
    </message>
    <message>
      <source>Your always-on translation desk</source>
      <translation>Tu mesa de traducción siempre lista</translation>
    </message>
  </context>
</TS>
