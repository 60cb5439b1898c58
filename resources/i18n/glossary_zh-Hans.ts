<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Could not prepare the glossary: %@</source>
      <translation>无法准备术语表：%@</translation>
    </message>
    <message>
      <source>Could not save the glossary file: %@</source>
      <translation>无法保存术语表文件：%@</translation>
    </message>
    <message>
      <source>No glossary data is published for %@.</source>
      <translation>尚未发布%@的术语表数据。</translation>
    </message>
  </context>
</TS>
