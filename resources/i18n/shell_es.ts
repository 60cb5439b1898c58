<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>Accessibility</source>
      <translation>Accesibilidad</translation>
    </message>
    <message>
      <source>Accessibility required</source>
      <translation>Se requiere accesibilidad</translation>
    </message>
    <message>
      <source>Alt + right-click is taken by another program</source>
      <translation>Otro programa ya usa Alt + clic derecho</translation>
    </message>
    <message>
      <source>Alt‑click → %@</source>
      <translation>Alt‑clic → %@</translation>
    </message>
    <message>
      <source>Alt‑menu: %@</source>
      <translation>Alt‑menu: fallo %@</translation>
    </message>
    <message>
      <source>Alt‑menu: active</source>
      <translation>Alt‑menu: activo</translation>
    </message>
    <message>
      <source>Alt‑menu: waiting for Accessibility…</source>
      <translation>Alt‑menu: esperando el permiso de accesibilidad…</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Cancelar</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>Cerrar</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>Copiar</translation>
    </message>
    <message>
      <source>Done · %@</source>
      <translation>Hecho · %@</translation>
    </message>
    <message>
      <source>Error</source>
      <translation>Error de traducción</translation>
    </message>
    <message>
      <source>Hotkey ×2 → %@</source>
      <translation>Atajo ×2 → %@</translation>
    </message>
    <message>
      <source>Hotkey → %@</source>
      <translation>Atajo → %@</translation>
    </message>
    <message>
      <source>Not pasted · %@</source>
      <translation>No pegado · %@</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>Aceptar</translation>
    </message>
    <message>
      <source>Original</source>
      <translation>Texto original</translation>
    </message>
    <message>
      <source>Quit</source>
      <translation>Salir</translation>
    </message>
    <message>
      <source>Ready</source>
      <translation>Listo</translation>
    </message>
    <message>
      <source>Relaunch Velarix</source>
      <translation>Reiniciar Velarix</translation>
    </message>
    <message>
      <source>Request Permission…</source>
      <translation>Solicitar permiso…</translation>
    </message>
    <message>
      <source>Translate</source>
      <translation>Traducir</translation>
    </message>
    <message>
      <source>Translate %@</source>
      <translation>Traducir %@</translation>
    </message>
    <message>
      <source>Translate %@ (window)</source>
      <translation>Traducir %@ (ventana)</translation>
    </message>
    <message>
      <source>Translated · %@</source>
      <translation>Traducido · %@</translation>
    </message>
    <message>
      <source>Translating %@…</source>
      <translation>Traduciendo %@…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>Traducción</translation>
    </message>
    <message>
      <source>Translation Window</source>
      <translation>Ventana de traducción</translation>
    </message>
    <message>
      <source>Translation failed</source>
      <translation>La traducción falló</translation>
    </message>
    <message>
      <source>Velarix Settings</source>
      <translation>Ajustes de Velarix</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Te damos la bienvenida a Velarix</translation>
    </message>
  </context>
</TS>
