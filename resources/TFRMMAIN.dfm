object frmMain: TfrmMain
  Left = 436
  Top = 221
  Caption = 'Formwright Demo'
  ClientHeight = 613
  ClientWidth = 985
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Segoe UI'
  Font.Style = []
  Position = poScreenCenter
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  PixelsPerInch = 96
  TextHeight = 13
  object Splitter2: TSplitter
    Left = 273
    Top = 0
    Width = 3
    Height = 613
  end
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 273
    Height = 613
    Align = alLeft
    Caption = 'Panel1'
    TabOrder = 0
  end
  object KVXDesignPanel1: TKVXDesignPanel
    Left = 276
    Top = 0
    Width = 709
    Height = 613
    AutoScroll = True
    Align = alClient
    TabOrder = 1
  end
  object KVXServiceProvider1: TKVXServiceProvider
    Left = 312
    Top = 16
  end
  object KVXDesigner1: TKVXDesigner
    ServiceProvider = KVXServiceProvider1
    Selection = KVXDesignObjects2
    AllComponents = KVXDesignObjects1
    ExcludeRoot = True
    ShowRootResizers = True
    Module = KVXModule1
    DesignPanel = KVXDesignPanel1
    ShowNonvisualComponents = True
    ComponentCaptionsFont.Charset = DEFAULT_CHARSET
    ComponentCaptionsFont.Color = clWindowText
    ComponentCaptionsFont.Height = -11
    ComponentCaptionsFont.Name = 'Segoe UI'
    ComponentCaptionsFont.Style = []
    Left = 344
    Top = 16
  end
  object KVXDesignObjects1: TKVXDesignObjects
    Left = 376
    Top = 16
  end
  object KVXDesignObjects2: TKVXDesignObjects
    Left = 408
    Top = 16
  end
  object KVXModule1: TKVXModule
    Left = 440
    Top = 16
  end
end
